// SPDX-License-Identifier: MIT
#pragma once
// JSON text written as it goes, laid out as nlohmann::json's dump(2) lays out a whole
// document: two spaces a level, `"key": value`, and `{}` or `[]` when empty. Numbers and
// strings are formatted by nlohmann::json itself, so that they read exactly as its dump: the
// numbers of a design are dumped together, as one array, when the design is complete.

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace design {

class JsonLayout {
 public:
  explicit JsonLayout(std::ostream& out) : out_(out) {}

  void beginObject() { begin('{'); }
  void endObject() { end('}'); }
  void beginArray() { begin('['); }
  void endArray() { end(']'); }
  // The name of the next value, inside an object.
  void key(std::string_view name);
  // A number; null for none and for an infinite one.
  void number(std::optional<double> value);
  // A whole number, without the ".0" of a double: a count or a setting's number.
  void integer(long long value);
  void string(std::string_view text);
  void null();
  void boolean(bool value);

  template <class Value>
  void field(std::string_view name, const Value& value) {
    key(name);
    if constexpr (std::is_same_v<Value, bool>) {
      boolean(value);
    } else if constexpr (std::is_convertible_v<Value, std::string_view>) {
      string(value);
    } else {
      number(value);
    }
  }

 private:
  static constexpr int kDeepest = 8;

  void begin(char bracket);
  void end(char bracket);
  // Before a value: the separator and indent an element of an array needs (a value after a
  // key has had them).
  void beforeValue();
  // Writes what is pending, its numbers in their places.
  void flush();

  std::ostream& out_;
  // What is laid out but not yet written: a design goes to `out_` when it is complete.
  std::string pending_;
  // The numbers of `pending_` as one array, and where each one goes in it.
  nlohmann::json numbers_ = nlohmann::json::array();
  std::vector<std::size_t> numberAt_;
  std::string written_;               // `pending_` with its numbers, reused
  int depth_ = 0;                     // open objects and arrays
  std::array<bool, kDeepest> any_{};  // by depth: whether the container has an element yet
  bool afterKey_ = false;
};

}  // namespace design
