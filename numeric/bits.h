// SPDX-License-Identifier: MIT
#pragma once
// The bit patterns of singles and doubles, and back. (std::bit_cast is missing from some
// C++20 libraries the numeric model is built with, WebAssembly's among them.)

#include <cstdint>
#include <cstring>

namespace numeric {

inline std::uint32_t bitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
inline float singleFromBits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline double doubleFromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace numeric
