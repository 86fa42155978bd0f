// SPDX-License-Identifier: MIT
#pragma once
// What Debian's emscripten C++ library lacks of C++20, made from what it has; included
// before every source of the browser build. Its std::bit_cast is missing. (Its std::to_chars
// takes integers only; the design command prints doubles through design/shortest_decimal.*,
// which finds the same digits here by a search of its own, and the numeric model has its own
// exact digits. It has no std::make_unique_for_overwrite either.)

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
