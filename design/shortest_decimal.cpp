// SPDX-License-Identifier: MIT
#include "design/shortest_decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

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

}  // namespace

DecimalDigits shortestDigits(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return {"0", 0};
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
  return {std::to_string(d.significand), d.exponent};
}

std::string shortestDecimal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const DecimalDigits d = shortestDigits(value);
  const std::string sign = std::signbit(value) ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  // The digits before the point: 247.5 has 3, 0.036 has -1.
  const int before = count + d.exponent;

  std::string fixed;
  if (before >= count) {
    fixed = d.digits + std::string(static_cast<std::size_t>(before - count), '0');
  } else if (before > 0) {
    fixed = d.digits.substr(0, static_cast<std::size_t>(before)) + "." +
            d.digits.substr(static_cast<std::size_t>(before));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-before), '0') + d.digits;
  }

  const int power = before - 1;
  std::string scientific = d.digits.substr(0, 1);
  if (count > 1) scientific += "." + d.digits.substr(1);
  const int absolute = power < 0 ? -power : power;
  scientific += power < 0 ? "e-" : "e+";
  if (absolute < 10) scientific += '0';
  scientific += std::to_string(absolute);

  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace design
