// SPDX-License-Identifier: MIT
#include "design/json_dump.h"

#include <nlohmann/json.hpp>

namespace design {

NumberDump::NumberDump() : array_(std::make_unique<nlohmann::json>(nlohmann::json::array())) {}

NumberDump::~NumberDump() = default;

std::string NumberDump::dump(std::span<const double> numbers) {
  // The array's room stays from one dump to the next, but not its elements, whatever the dump
  // does: a document's destructor takes memory for the elements it still holds, and one that
  // found none would end the program.
  nlohmann::json::array_t& array = array_->get_ref<nlohmann::json::array_t&>();
  struct Emptied {
    nlohmann::json::array_t& array;
    ~Emptied() { array.clear(); }
  } emptied{array};
  array.assign(numbers.begin(), numbers.end());
  return array_->dump();
}

std::string dumpedString(std::string_view text) {
  return nlohmann::json(std::string(text)).dump();
}

}  // namespace design
