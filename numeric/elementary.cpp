// SPDX-License-Identifier: MIT
#include "numeric/elementary.h"

#include <array>
#include <utility>

namespace numeric {

namespace {

// Intermediate values are Unpacked numbers with all 128 bits of significand in use; each
// operation truncates, so a result is good to about 2^-124 of itself.

// The upper 128 bits of the 256-bit product.
Uint128 multiplyHigh(Uint128 a, Uint128 b) {
  const auto a0 = static_cast<std::uint64_t>(a);
  const auto a1 = static_cast<std::uint64_t>(a >> 64);
  const auto b0 = static_cast<std::uint64_t>(b);
  const auto b1 = static_cast<std::uint64_t>(b >> 64);
  const Uint128 low = Uint128{a0} * b0;
  const Uint128 crossA = Uint128{a0} * b1;
  const Uint128 crossB = Uint128{a1} * b0;
  const Uint128 high = Uint128{a1} * b1;
  const Uint128 middle =
      (low >> 64) + static_cast<std::uint64_t>(crossA) + static_cast<std::uint64_t>(crossB);
  return high + (crossA >> 64) + (crossB >> 64) + (middle >> 64);
}

// A zero has the significand 0; every other value is normalised.
Unpacked multiply(const Unpacked& a, const Unpacked& b) {
  if (a.significand == 0 || b.significand == 0) return Unpacked{};
  return normalised(a.negative != b.negative, a.exponent + b.exponent + 1,
                    multiplyHigh(a.significand, b.significand));
}

Unpacked add(Unpacked a, Unpacked b) {
  if (b.significand == 0) return a;
  if (a.significand == 0) return b;
  if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand)) {
    std::swap(a, b);
  }
  const int shift = a.exponent - b.exponent + 1;
  const Uint128 larger = a.significand >> 1;
  const Uint128 smaller = shift >= 128 ? 0 : b.significand >> shift;
  if (a.negative == b.negative) return normalised(a.negative, a.exponent + 1, larger + smaller);
  const Uint128 difference = larger - smaller;
  if (difference == 0) return Unpacked{};
  return normalised(a.negative, a.exponent + 1, difference);
}

Unpacked negated(Unpacked a) {
  a.negative = !a.negative;
  return a;
}

Unpacked fromInteger(int value) {
  if (value == 0) return Unpacked{};
  const auto magnitude = static_cast<Uint128>(value < 0 ? -static_cast<long long>(value) : value);
  return normalised(value < 0, 127, magnitude);
}

// numerator / denominator for 0 < numerator < denominator < 2^65, to 126 bits, by long
// division in steps of 63 bits.
Unpacked quotient(Uint128 numerator, Uint128 denominator) {
  int shift = leadingZeros(numerator) - leadingZeros(denominator);
  if ((numerator << shift) >= denominator) --shift;
  Uint128 remainder = numerator << shift;  // numerator / denominator = that / 2^shift
  const Uint128 first = (remainder << 63) / denominator;
  remainder = (remainder << 63) % denominator;
  const Uint128 second = (remainder << 63) / denominator;
  return normalised(false, 1 - shift, (first << 63) | second);
}

// The value in fixed point with 128 bits behind the point, for 0 <= value < 1.
Uint128 fixedFraction(const Unpacked& value) {
  if (value.significand == 0) return 0;
  const int shift = -value.exponent - 1;
  return shift >= 128 ? 0 : value.significand >> shift;
}

Unpacked fromFixedFraction(Uint128 fraction) {
  if (fraction == 0) return Unpacked{};
  return normalised(false, -1, fraction);
}

// Enough terms for 2^-130: |t| <= 3 - 2 sqrt 2 keeps t^2 under 2^-5 (the logarithm), and
// t = 1/3 under 2^-3.17 (ln 2).
constexpr int kSeriesTerms = 42;
// sqrt 2 * 2^63, rounded down: a significand above it is halved so that m stays in
// [sqrt 2 / 2, sqrt 2].
constexpr std::uint64_t kSqrtTwo = 0xB504'F333'F9DE'6484;
// 1/k! for 32 terms reaches 2^-134 for arguments below ln 2.
constexpr int kExponentialTerms = 33;

// atanh t = t (1 + t^2/3 + t^4/5 + ...), for 0 < t <= 1/3.
Unpacked inverseHyperbolicTangent(const Unpacked& t) {
  static const std::array<Uint128, kSeriesTerms + 1> reciprocalOdd = [] {
    std::array<Uint128, kSeriesTerms + 1> table{};
    for (int k = 1; k <= kSeriesTerms; ++k) table[k] = ~Uint128{0} / (2 * k + 1);
    return table;
  }();
  const Uint128 fraction = fixedFraction(t);
  const Uint128 square = multiplyHigh(fraction, fraction);
  Uint128 sum = reciprocalOdd[kSeriesTerms];
  for (int k = kSeriesTerms - 1; k >= 1; --k) sum = reciprocalOdd[k] + multiplyHigh(square, sum);
  const Uint128 tail = multiplyHigh(square, sum);  // t^2/3 + t^4/5 + ...
  return add(t, multiply(t, fromFixedFraction(tail)));
}

struct Constants {
  Unpacked lnTwo;
  Unpacked inverseLnTwo;
  std::array<Uint128, kExponentialTerms> reciprocalFactorial{};  // 1/k!, 127 bits behind
};

const Constants& constants() {
  static const Constants values = [] {
    Constants c;
    // ln 2 = 2 atanh(1/3).
    c.lnTwo = inverseHyperbolicTangent(quotient(1, 3));
    ++c.lnTwo.exponent;
    // 1 / ln 2 by Newton's iteration y' = y + y (1 - y ln 2), each step doubling the bits
    // of the double-precision start.
    Unpacked y = unpack(Extended::fromDouble(1.4426950408889634));
    for (int step = 0; step < 3; ++step) {
      const Unpacked error = add(fromInteger(1), negated(multiply(y, c.lnTwo)));
      y = add(y, multiply(y, error));
    }
    c.inverseLnTwo = y;
    c.reciprocalFactorial[0] = Uint128{1} << 127;
    for (int k = 1; k < kExponentialTerms; ++k) {
      c.reciprocalFactorial[k] = c.reciprocalFactorial[k - 1] / static_cast<unsigned>(k);
    }
    return c;
  }();
  return values;
}

// ln x for a finite x > 0: x = m 2^e with m in [sqrt 2 / 2, sqrt 2], ln m = 2 atanh t for
// t = (m - 1) / (m + 1), |t| <= 0.172.
Unpacked wideLogarithm(Extended x) {
  const Unpacked u = unpack(x);
  int exponent = u.exponent;
  const auto significand = static_cast<std::uint64_t>(u.significand >> 64);  // m 2^63
  Uint128 numerator = 0;
  Uint128 denominator = 0;
  bool belowOne = false;
  if (significand > kSqrtTwo) {
    // m / 2 = significand / 2^64, below 1.
    ++exponent;
    numerator = (Uint128{1} << 64) - significand;
    denominator = (Uint128{1} << 64) + significand;
    belowOne = true;
  } else {
    numerator = significand - (std::uint64_t{1} << 63);
    denominator = Uint128{significand} + (std::uint64_t{1} << 63);
  }
  Unpacked lnM;
  if (numerator != 0) {
    lnM = inverseHyperbolicTangent(quotient(numerator, denominator));
    ++lnM.exponent;
    lnM.negative = belowOne;
  }
  return add(multiply(fromInteger(exponent), constants().lnTwo), lnM);
}

Extended rounded(const Unpacked& value) {
  if (value.significand == 0) return Extended{};
  return pack(value);
}

// e^z for |z| below 2048 ln 2: z = n ln 2 + r with r in [0, ln 2), e^r by its series.
Extended wideExponential(const Unpacked& z) {
  const Constants& c = constants();
  const Unpacked scaled = multiply(z, c.inverseLnTwo);
  // n = floor(z / ln 2); |z / ln 2| < 2^12 here.
  int n = 0;
  if (scaled.significand != 0 && scaled.exponent >= 0) {
    n = static_cast<int>(scaled.significand >> (127 - scaled.exponent));
  }
  if (scaled.negative && scaled.significand != 0) {
    const bool whole = scaled.exponent >= 0 && (scaled.significand << (scaled.exponent + 1)) == 0;
    n = whole ? -n : -n - 1;
  }
  Unpacked r = add(z, negated(multiply(fromInteger(n), c.lnTwo)));
  // The product truncates, so r may come out a hair outside [0, ln 2).
  if (r.negative && r.significand != 0) {
    --n;
    r = add(r, c.lnTwo);
  } else if (!add(r, negated(c.lnTwo)).negative) {
    ++n;
    r = add(r, negated(c.lnTwo));
  }
  const Uint128 fraction = r.negative ? 0 : fixedFraction(r);
  Uint128 sum = c.reciprocalFactorial[kExponentialTerms - 1];
  for (int k = kExponentialTerms - 2; k >= 0; --k) {
    sum = c.reciprocalFactorial[k] + multiplyHigh(fraction, sum);
  }
  // sum = e^r 2^127, in [2^127, 2^128).
  return pack(normalised(false, n, sum));
}

}  // namespace

Extended naturalLogarithm(Extended x) {
  return rounded(wideLogarithm(x));
}

Power power(Extended base, Extended exponent) {
  // The formulas raise one base only, 10, whose logarithm is a constant worked out once.
  static const Extended kTen = Extended::fromInteger(10);
  static const Unpacked kLnTen = wideLogarithm(kTen);
  const Unpacked lnBase = base.identical(kTen) ? kLnTen : wideLogarithm(base);
  Power result;
  result.exponentOfTwo = exponent * rounded(multiply(lnBase, constants().inverseLnTwo));
  const Extended limit = Extended::fromInteger(2048);
  if (result.exponentOfTwo >= limit || result.exponentOfTwo <= -limit) {
    result.outOfRange = true;
    return result;
  }
  if (exponent.isZero() || lnBase.significand == 0) {
    result.value = Extended::fromInteger(1);
    return result;
  }
  result.value = wideExponential(multiply(unpack(exponent), lnBase));
  return result;
}

}  // namespace numeric
