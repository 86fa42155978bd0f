// SPDX-License-Identifier: MIT
#include "design/shortest_decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "design/shortest_decimal_detail.h"

namespace design {

namespace {

// A decimal significand × 10^exponent, of at most 17 digits.
struct Decimal {
  std::uint64_t significand;
  int exponent;
};

// `magnitude` rounded to `count` significant digits, as printf rounds: to the nearest, from the
// exact binary value. Both C libraries of our builds do so exactly.
Decimal roundedTo(double magnitude, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  Decimal d{0, 0};
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.significand = d.significand * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  d.exponent = std::atoi(p + 1) - (count - 1);
  return d;
}

bool readsBackAs(const Decimal& d, double magnitude) {
  char text[40];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.significand),
                d.exponent);
  return std::strtod(text, nullptr) == magnitude;
}

// Of the decimals of `count` digits, the nearest to `magnitude` that reads back as it, or none.
// The nearest of all is printf's rounding; where it falls outside the values that read back
// (just below a power of two, where they reach further up than down), the next one up or down
// may still be inside.
std::optional<Decimal> nearestOf(double magnitude, int count) {
  const Decimal nearest = roundedTo(magnitude, count);
  if (readsBackAs(nearest, magnitude)) return nearest;
  for (const std::uint64_t next : {nearest.significand + 1, nearest.significand - 1}) {
    const Decimal d{next, nearest.exponent};
    if (next != 0 && readsBackAs(d, magnitude)) return d;
  }
  return std::nullopt;
}

// The significant digits of a finite, non-negative double, without trailing zeros ("0" for 0),
// and the power of ten of the last of them.
struct Digits {
  std::array<char, 17> text;
  int count;
  int exponent;
};

Digits fromDecimal(Decimal d) {
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, d.significand).ptr;
  Digits digits{};
  digits.count = static_cast<int>(end - text);
  std::copy(static_cast<const char*>(text), end, digits.text.begin());
  digits.exponent = d.exponent;
  return digits;
}

Digits searchedDigits(double magnitude) {
  if (magnitude == 0) return fromDecimal({0, 0});
  // A normal double that reads back from 15 digits or fewer does so from just one decimal of
  // that many, and rounding to 15 digits finds it with zeros after it (every decimal of 15
  // digits survives the trip through a normal double). Past 15, of the fewest digits that do,
  // the nearest is taken, as the C++ library's shortest conversion takes it. A subnormal, whose
  // precision is less, is looked for from 17 digits down until fewer will not do.
  std::optional<Decimal> found;
  if (magnitude >= std::numeric_limits<double>::min()) {
    for (int count = 15; !found && count <= 17; ++count) found = nearestOf(magnitude, count);
  } else {
    int count = 17;
    while (count > 1 && nearestOf(magnitude, count - 1)) --count;
    found = nearestOf(magnitude, count);
  }
  Decimal d = found.value_or(roundedTo(magnitude, 17));
  while (d.significand % 10 == 0) {
    d.significand /= 10;
    ++d.exponent;
  }
  return fromDecimal(d);
}

#if defined(__cpp_lib_to_chars)
// The library's shortest conversion, "2.475e+02": of the fewest digits that read back, the
// nearest, which is what the search finds at some forty times the cost.
Digits libraryDigits(double magnitude) {
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
  Digits d{};
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.text[static_cast<std::size_t>(d.count++)] = *p;
  }
  int power = 0;
  std::from_chars(p + 2, end, power);
  d.exponent = (p[1] == '-' ? -power : power) - (d.count - 1);
  return d;
}
#endif

// A whole number below 2^53 is its own shortest decimal: the doubles beside it are at most 1
// away, and a decimal of fewer digits at least 1, so none is nearer and shorter. 8660 is "866"
// and 1.
Digits wholeDigits(double magnitude) {
  std::uint64_t whole = static_cast<std::uint64_t>(magnitude);
  int exponent = 0;
  while (whole % 10 == 0 && whole != 0) {
    whole /= 10;
    ++exponent;
  }
  return fromDecimal({whole, exponent});
}

Digits digitsOf(double magnitude) {
  if (magnitude < 0x1p53 && magnitude == std::floor(magnitude)) return wholeDigits(magnitude);
#if defined(__cpp_lib_to_chars)
  return libraryDigits(magnitude);
#else
  return searchedDigits(magnitude);
#endif
}

// The longest text: a sign, 17 digits, a point and "e-308".
constexpr std::size_t kLongest = kShortestDecimalRoom;

// `d` laid out in `out`, in plain decimals unless a power of ten is shorter; returns the end.
char* layOut(char* out, const Digits& d) {
  const char* digits = d.text.data();
  const int count = d.count;
  // The digits before the point: 247.5 has 3, 0.036 has -1.
  const int before = count + d.exponent;
  const int power = before - 1;
  const int absolute = power < 0 ? -power : power;
  const int scientificSize = count + (count > 1 ? 1 : 0) + 2 + (absolute < 100 ? 2 : 3);
  const int fixedSize = before >= count ? before : before > 0 ? count + 1 : 2 - before + count;

  if (fixedSize <= scientificSize) {
    if (before >= count) {
      out = std::copy(digits, digits + count, out);
      return std::fill_n(out, before - count, '0');
    }
    if (before > 0) {
      out = std::copy(digits, digits + before, out);
      *out++ = '.';
      return std::copy(digits + before, digits + count, out);
    }
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -before, '0');
    return std::copy(digits, digits + count, out);
  }
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, digits + count, out);
  }
  *out++ = 'e';
  *out++ = power < 0 ? '-' : '+';
  if (absolute < 10) *out++ = '0';
  return std::to_chars(out, out + 4, absolute).ptr;
}

// The text of `value` in `out`, which has room for kLongest; returns the end.
char* writeShortest(char* out, double value) {
  if (std::isnan(value)) return std::copy_n("nan", 3, out);
  if (std::signbit(value)) *out++ = '-';
  if (std::isinf(value)) return std::copy_n("inf", 3, out);
  const double magnitude = std::fabs(value);
#if defined(__cpp_lib_to_chars)
  // The library's plain form is ours but for whole numbers past 2^53 (which it writes out in
  // full), and costs no layout.
  if (magnitude != std::floor(magnitude)) {
    return std::to_chars(out, out + kLongest - 1, magnitude).ptr;
  }
#endif
  return layOut(out, digitsOf(magnitude));
}

}  // namespace

namespace detail {

DecimalDigits searchedShortestDigits(double value) {
  const Digits d = searchedDigits(std::fabs(value));
  return {std::string(d.text.data(), static_cast<std::size_t>(d.count)), d.exponent};
}

}  // namespace detail

DecimalDigits shortestDigits(double value) {
  const Digits d = digitsOf(std::fabs(value));
  return {std::string(d.text.data(), static_cast<std::size_t>(d.count)), d.exponent};
}

std::string shortestDecimal(double value) {
  std::string text;
  appendShortestDecimal(text, value);
  return text;
}

char* writeShortestDecimal(char* to, double value) {
  return writeShortest(to, value);
}

void appendShortestDecimal(std::string& to, double value) {
  char text[kLongest];
  to.append(text, writeShortest(text, value));
}

}  // namespace design
