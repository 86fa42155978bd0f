// SPDX-License-Identifier: MIT
#pragma once
// What Debian's emscripten C++ library lacks of C++20, made from what it has; included
// before every source of the browser build. Its std::bit_cast is missing, and its
// std::to_chars takes integers only: the shortest decimal that reads back as a double is
// found here by trying 1 to 17 digits, and laid out as std::to_chars lays it out (fixed
// unless scientific is shorter; an exponent of at least two digits, "1e+16"). A float is
// widened to double, which holds it exactly.

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(__EMSCRIPTEN__)
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace std {

inline to_chars_result shortest_to_chars(char* first, char* last, double value,
                                         chars_format format = chars_format{}) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else {
    char buffer[40];
    int digits = 1;
    for (; digits < 17; ++digits) {
      std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
      if (std::strtod(buffer, nullptr) == value) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    // buffer: [-]d[.ddd]e±XX
    std::string mantissa;
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    for (; *p != 'e'; ++p) {
      if (*p != '.') mantissa += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1) scientific += "." + mantissa.substr(1);
    char exponentText[8];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += exponentText;
    std::string fixed;
    const int pointAfter = exponent + 1;  // digits before the point
    if (pointAfter <= 0) {
      fixed = "0." + std::string(static_cast<std::size_t>(-pointAfter), '0') + mantissa;
    } else if (static_cast<std::size_t>(pointAfter) >= mantissa.size()) {
      fixed = mantissa + std::string(pointAfter - mantissa.size(), '0');
    } else {
      fixed = mantissa.substr(0, pointAfter) + "." + mantissa.substr(pointAfter);
    }
    text = format == chars_format::fixed || fixed.size() <= scientific.size() ? fixed : scientific;
    if (negative) text = "-" + text;
  }
  if (text.size() > static_cast<std::size_t>(last - first)) {
    return {last, errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc{}};
}

// With a precision the digits are the exact binary value rounded, as printf rounds it.
inline to_chars_result shortest_to_chars(char* first, char* last, double value, chars_format format,
                                         int precision) {
  const char* pattern = format == chars_format::scientific ? "%.*e"
                        : format == chars_format::fixed    ? "%.*f"
                                                           : "%.*g";
  const int length = std::snprintf(nullptr, 0, pattern, precision, value);
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  std::memcpy(first, text.data(), static_cast<std::size_t>(length));
  return {first + length, errc{}};
}

template <class Integer, class = enable_if_t<is_integral_v<Integer>>>
to_chars_result shortest_to_chars(char* first, char* last, Integer value, int base = 10) {
  return to_chars(first, last, value, base);
}

}  // namespace std

#define to_chars shortest_to_chars
#endif
