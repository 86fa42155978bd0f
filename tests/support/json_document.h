// SPDX-License-Identifier: MIT
#pragma once
// A JSON document read back by the tests of the design command's output, through the parser of
// nlohmann::json compiled once here rather than in every test that reads one. Strict where a
// document is read: a member that is not there, an index past the end or a value of another
// kind throws, and so fails the test that asked for it.

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class JsonValue {
 public:
  // The document `text`; throws when it is not JSON.
  static JsonValue parse(const std::string& text);

  // An object's member, which must be there.
  JsonValue operator[](std::string_view key) const;
  // An array's element, which must be there.
  JsonValue operator[](std::size_t index) const;
  // An array's elements, in order.
  std::vector<JsonValue> elements() const;
  // An object's member names, sorted.
  std::vector<std::string> keys() const;
  // An array's elements or an object's members.
  std::size_t size() const;

  bool isNull() const;
  bool isArray() const;
  // A number of any kind, as a double.
  double number() const;
  // A string.
  std::string text() const;

 private:
  JsonValue(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value)
      : document_(std::move(document)), value_(value) {}

  std::shared_ptr<const nlohmann::json> document_;  // the whole document, kept while in use
  const nlohmann::json* value_;                     // this value, inside it
};

// An array of `values`, and an array of such arrays, as nlohmann::json dumps them with an
// indent of two.
std::string dumpedArray(const std::vector<double>& values);
std::string dumpedArrays(const std::vector<std::vector<double>>& arrays);

// The document `text` parsed and dumped again as nlohmann::json dumps a document with an
// indent of two, its keys in the order they came; throws when it is not JSON.
std::string dumpedAgain(const std::string& text);

}  // namespace testing_support
