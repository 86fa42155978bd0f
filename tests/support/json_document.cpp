// SPDX-License-Identifier: MIT
#include "tests/support/json_document.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

// Throws unless `holds`, naming the kind of `value` and what was wanted ("an object").
void require(bool holds, const nlohmann::json& value, const char* wanted) {
  if (!holds) {
    // For the value 5 read as an object, the message is: a JSON number where an object was read:
    // 5.
    throw std::invalid_argument(std::string("a JSON ") + value.type_name() + " where " + wanted +
                                " was read: " + value.dump());
  }
}

}  // namespace

JsonValue JsonValue::parse(const std::string& text) {
  auto document = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
  // Taken before the move below, which leaves `document` empty; the tree itself stays where it is.
  const nlohmann::json* root = document.get();
  return JsonValue(std::move(document), root);
}

JsonValue JsonValue::operator[](std::string_view key) const {
  require(value_->is_object(), *value_, "an object");
  // Looked up with find because operator[] on a const nlohmann::json requires the key to exist.
  const auto member = value_->find(key);
  if (member == value_->end()) {
    throw std::out_of_range("no member \"" + std::string(key) + "\" in " + value_->dump());
  }
  // The child shares ownership of the whole document, so its pointer stays valid after the parent
  // JsonValue is gone.
  return JsonValue(document_, &*member);
}

JsonValue JsonValue::operator[](std::size_t index) const {
  require(value_->is_array(), *value_, "an array");
  // In an array of 3, index 2 passes and 3 throws; the unchecked access below relies on this.
  if (index >= value_->size()) {
    throw std::out_of_range("no element " + std::to_string(index) + " in an array of " +
                            std::to_string(value_->size()));
  }
  return JsonValue(document_, &(*value_)[index]);
}

std::vector<JsonValue> JsonValue::elements() const {
  require(value_->is_array(), *value_, "an array");
  std::vector<JsonValue> elements;
  // `element` must stay a reference, since its address is kept: a copy would die with the loop
  // step.
  for (const nlohmann::json& element : *value_) elements.push_back(JsonValue(document_, &element));
  return elements;
}

std::vector<std::string> JsonValue::keys() const {
  require(value_->is_object(), *value_, "an object");
  std::vector<std::string> keys;
  for (auto member = value_->begin(); member != value_->end(); ++member) {
    keys.push_back(member.key());
  }
  return keys;
}

std::size_t JsonValue::size() const {
  // nlohmann::json also gives a size for scalars (1) and null (0), which would pass for a real
  // count without this check.
  require(value_->is_array() || value_->is_object(), *value_, "an array or an object");
  return value_->size();
}

bool JsonValue::isNull() const {
  return value_->is_null();
}

bool JsonValue::isArray() const {
  return value_->is_array();
}

double JsonValue::number() const {
  // Integers pass too and are converted, so 3 reads as 3.0.
  require(value_->is_number(), *value_, "a number");
  return value_->get<double>();
}

std::string JsonValue::text() const {
  require(value_->is_string(), *value_, "a string");
  return value_->get<std::string>();
}

std::string dumpedArray(const std::vector<double>& values) {
  // Infinities and NaN come out as null, and an empty vector as [].
  return nlohmann::json(values).dump(2);
}

std::string dumpedArrays(const std::vector<std::vector<double>>& arrays) {
  return nlohmann::json(arrays).dump(2);
}

std::string dumpedAgain(const std::string& text) {
  // With plain nlohmann::json, {"b":1,"a":2} would come back with "a" first; ordered_json keeps
  // "b" first.
  return nlohmann::ordered_json::parse(text).dump(2);
}

}  // namespace testing_support
