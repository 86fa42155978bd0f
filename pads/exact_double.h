// SPDX-License-Identifier: MIT
#pragma once
// Doubles rounded to whole numbers, their binary exponents and fractions and their powers of
// two: the very values of the C library's round, nearbyint, lround, llround, ilogb, frexp and
// ldexp under the default rounding mode (which the program never changes), worked from
// additions, products, comparisons and the bits alone, so that the program needs no shared libm
// at its start. Each is exact, or rounds once as the function does.
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace pads {

// 2^52: from here on every double is a whole number, and below it (with 2^52 added) every
// whole number is a double.
inline constexpr double kAllWholeFrom = 0x1p52;

// The fields of a double's bits: 52 of fraction, then 11 of exponent biased by 1023.
inline constexpr int kFractionBits = 52;
inline constexpr int kExponentBias = 1023;
inline constexpr std::uint64_t kExponentField = std::uint64_t{0x7ff} << kFractionBits;

// x to the nearest whole number, a tie to the even one: 2.5 is 2, 3.5 is 4, -0.5 is -0; an
// infinity or a NaN stays as it is.
inline double roundHalfEven(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude < kAllWholeFrom)) return x;
  // The sum lies in [2^52, 2^53), where the doubles are the whole numbers one apart, so the
  // addition rounds to the nearest of them, a tie to the even; taking 2^52 away again is exact.
  const double whole = (magnitude + kAllWholeFrom) - kAllWholeFrom;
  return std::copysign(whole, x);
}

// x to the nearest whole number, a tie away from zero: 2.5 is 3, -2.5 is -3, -0.4 is -0;
// 0.49999999999999994 is 0 (where adding 0.5 would round up to 1).
inline double roundHalfAway(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude < kAllWholeFrom)) return x;
  double whole = static_cast<double>(static_cast<std::int64_t>(magnitude));  // toward zero
  // The fraction is exact: below 1 it is the magnitude, above it the two are within a factor 2.
  if (magnitude - whole >= 0.5) whole += 1;
  return std::copysign(whole, x);
}

// x rounded as roundHalfAway, as an `Integer`; beyond the type's range, and for a NaN, its least
// value, which the C library's lround and llround give on x86-64.
template <std::signed_integral Integer>
Integer roundedToInteger(double x) {
  const double whole = roundHalfAway(x);
  // -(least value) is a power of two, held exactly.
  constexpr double kBeyond = -static_cast<double>(std::numeric_limits<Integer>::min());
  if (!(std::fabs(whole) < kBeyond)) return std::numeric_limits<Integer>::min();
  return static_cast<Integer>(whole);
}

// The exponent e with 2^e <= |x| < 2^(e + 1): 1 for 3, -1 for 0.75, -1074 for the least
// subnormal; for 0 and a NaN the least int, for an infinity the greatest.
inline int binaryExponent(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits & kExponentField) >> kFractionBits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << kFractionBits) - 1);
  if (biased == 0x7ff) {
    return fraction == 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  }
  if (biased != 0) return biased - kExponentBias;
  if (fraction == 0) return std::numeric_limits<int>::min();
  // A subnormal is fraction 2^-1074: its leading bit gives the exponent.
  return 63 - std::countl_zero(fraction) - (kExponentBias - 1 + kFractionBits);
}

// 2^n, as ldexp(1, n) gives it: a subnormal from -1074 to -1023, 0 below, +inf above 1023.
// x * twoToThe(n) is ldexp(x, n) wherever 2^n is a double, as the product rounds once.
inline double twoToThe(int n) {
  if (n > kExponentBias) return std::numeric_limits<double>::infinity();
  if (n >= 1 - kExponentBias) {
    return std::bit_cast<double>(std::uint64_t(n + kExponentBias) << kFractionBits);
  }
  if (n >= 1 - kExponentBias - kFractionBits) {
    return std::bit_cast<double>(std::uint64_t{1} << (n + kExponentBias - 1 + kFractionBits));
  }
  return 0;
}

// x = m 2^e with m in [0.5, 1), as frexp gives them, for a finite x > 0: a normal x's from its
// bits (the exponent's field set to that of 0.5), a subnormal's from those of the normal x 2^54.
inline double binaryFraction(double x, int& exponent) {
  constexpr std::uint64_t kHalfExponent = std::uint64_t{kExponentBias - 1} << kFractionBits;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits & kExponentField) >> kFractionBits);
  if (biased == 0) {
    constexpr int kSubnormalScale = 54;
    const double m = binaryFraction(x * twoToThe(kSubnormalScale), exponent);  // exact
    exponent -= kSubnormalScale;
    return m;
  }
  exponent = biased - (kExponentBias - 1);
  return std::bit_cast<double>((bits & ~kExponentField) | kHalfExponent);
}

}  // namespace pads
