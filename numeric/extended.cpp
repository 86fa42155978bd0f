// SPDX-License-Identifier: MIT
#include "numeric/extended.h"

#include <bit>
#include <cmath>
#include <utility>

#include "numeric/bits.h"

namespace numeric {

namespace {

constexpr std::uint64_t kQuietNotANumber = 0xC000'0000'0000'0000;

// The value shifted right by `count`, with the bits shifted out ORed into the lowest bit.
Uint128 shiftRightSticky(Uint128 value, int count) {
  if (count <= 0) return value;
  if (count >= 128) return value != 0 ? 1 : 0;
  const Uint128 lost = value & ((Uint128{1} << count) - 1);
  return (value >> count) | (lost != 0 ? 1 : 0);
}

// Rounds `value`, whose lowest `count` bits are dropped (count >= 1), to nearest with ties
// to even; the result may carry into one more bit. With all 128 bits dropped, a value with
// its top bit set is at least half a unit: it rounds to 1 unless it is exactly half.
Uint128 roundDropping(Uint128 value, int count) {
  if (count > 128) return 0;
  if (count == 128) return value > (Uint128{1} << 127) ? 1 : 0;
  const Uint128 kept = value >> count;
  const Uint128 rest = value & ((Uint128{1} << count) - 1);
  const Uint128 half = Uint128{1} << (count - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) return kept + 1;
  return kept;
}

// The bits of a binary interchange format (single or double) from the rounding of `x`:
// `fraction` bits behind the point and an exponent field of `exponentBits`.
std::uint64_t interchangeBits(Extended x, int fraction, int exponentBits) {
  const int minExponent = 2 - (1 << (exponentBits - 1));  // of the smallest normal
  const std::uint64_t signBit = std::uint64_t{x.negative()} << (fraction + exponentBits);
  const std::uint64_t infinityBits = ((std::uint64_t{1} << exponentBits) - 1) << fraction;
  if (x.isNotANumber()) return infinityBits | (std::uint64_t{1} << (fraction - 1));
  if (x.isInfinite()) return signBit | infinityBits;
  if (x.isZero()) return signBit;
  const Unpacked u = unpack(x);
  const int leading = u.exponent;  // 2^leading <= |x| < 2^(leading + 1)
  // The number of significand bits that fall below the format's last place.
  int drop = 127 - fraction;
  if (leading < minExponent) drop += minExponent - leading;
  const auto rounded = static_cast<std::uint64_t>(roundDropping(u.significand, drop));
  // A normal value's integer bit lands on the exponent field and adds one to it; a carry
  // out of the fraction does the same, and a subnormal that rounds up to the smallest normal
  // gets its exponent field of 1 this way too.
  const int field = leading < minExponent ? 0 : leading - minExponent;
  const std::uint64_t bits = (static_cast<std::uint64_t>(field) << fraction) + rounded;
  if (bits >= infinityBits) return signBit | infinityBits;
  return signBit | bits;
}

}  // namespace

Extended Extended::fromFloat(float value) {
  return fromDouble(value);  // every single is a double exactly
}

Extended Extended::fromDouble(double value) {
  const std::uint64_t bits = bitsOf(value);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & 0xF'FFFF'FFFF'FFFF;
  if (field == 0x7FF) return fraction == 0 ? infinity(negative) : notANumber();
  if (field == 0 && fraction == 0) return fromParts(negative, 0, 0);
  const std::uint64_t significand = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (field == 0 ? 1 : field) - 1023 - 52 + 127;  // of bit 0, + 127
  return pack(normalised(negative, exponent, significand));
}

Extended Extended::fromUnsigned(std::uint64_t value) {
  if (value == 0) return Extended{};
  return pack(normalised(false, 127, value));
}

Extended Extended::fromInteger(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  const Extended x = fromUnsigned(magnitude);
  return value < 0 ? -x : x;
}

Extended Extended::infinity(bool negative) {
  return fromParts(negative, kInfiniteExponent, kIntegerBit);
}

Extended Extended::notANumber() {
  return fromParts(false, kInfiniteExponent, kQuietNotANumber);
}

float Extended::toFloat() const {
  return singleFromBits(static_cast<std::uint32_t>(interchangeBits(*this, 23, 8)));
}

int leadingZeros(Uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) return std::countl_zero(high);
  return 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

Unpacked normalised(bool negative, int exponent, Uint128 significand) {
  if (significand == 0) return Unpacked{negative, exponent, 0};
  const int shift = leadingZeros(significand);
  return Unpacked{negative, exponent - shift, significand << shift};
}

Unpacked unpack(Extended x) {
  const int field = x.biasedExponent();
  // A subnormal has the exponent of the smallest normal, 1 - bias.
  const int exponent = (field == 0 ? 1 : field) - Extended::kExponentBias;
  return normalised(x.negative(), exponent + 64, Uint128{x.significand()});
}

Extended pack(Unpacked value) {
  const int biased = value.exponent + Extended::kExponentBias;
  if (biased >= Extended::kInfiniteExponent) return Extended::infinity(value.negative);
  // A subnormal keeps fewer bits: those below 2^(1 - bias - 63) are rounded off too.
  const int drop = 64 + (biased < 1 ? 1 - biased : 0);
  const Uint128 rounded = roundDropping(value.significand, drop);
  if (biased < 1) {
    // A subnormal that rounds up to 2^63 is the smallest normal.
    const auto significand = static_cast<std::uint64_t>(rounded);
    return Extended::fromParts(value.negative, significand >= Extended::kIntegerBit ? 1 : 0,
                               significand);
  }
  if ((rounded >> 64) != 0) {  // carried into a 65th bit: the significand is 2^64
    if (biased + 1 >= Extended::kInfiniteExponent) return Extended::infinity(value.negative);
    return Extended::fromParts(value.negative, biased + 1, Extended::kIntegerBit);
  }
  return Extended::fromParts(value.negative, biased, static_cast<std::uint64_t>(rounded));
}

Extended operator+(Extended a, Extended b) {
  if (a.isNotANumber() || b.isNotANumber()) return Extended::notANumber();
  if (a.isInfinite() || b.isInfinite()) {
    if (a.isInfinite() && b.isInfinite() && a.negative() != b.negative()) {
      return Extended::notANumber();
    }
    return a.isInfinite() ? a : b;
  }
  if (a.isZero() && b.isZero()) {
    // To nearest, the sum of two zeros is -0 only when both are -0.
    return Extended::fromParts(a.negative() && b.negative(), 0, 0);
  }
  if (a.isZero()) return b;
  if (b.isZero()) return a;
  Unpacked x = unpack(a);
  Unpacked y = unpack(b);
  if (y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand)) {
    std::swap(x, y);
  }
  // One bit of headroom for the carry of a sum; 63 bits below the 64 of the significand
  // keep an exact difference wherever it cancels more than one bit.
  const Uint128 larger = x.significand >> 1;
  const Uint128 smaller = shiftRightSticky(y.significand >> 1, x.exponent - y.exponent);
  if (x.negative == y.negative) {
    return pack(normalised(x.negative, x.exponent + 1, larger + smaller));
  }
  const Uint128 difference = larger - smaller;
  if (difference == 0) return Extended{};  // x - x is +0
  return pack(normalised(x.negative, x.exponent + 1, difference));
}

Extended operator*(Extended a, Extended b) {
  const bool negative = a.negative() != b.negative();
  if (a.isNotANumber() || b.isNotANumber()) return Extended::notANumber();
  if (a.isInfinite() || b.isInfinite()) {
    if (a.isZero() || b.isZero()) return Extended::notANumber();
    return Extended::infinity(negative);
  }
  if (a.isZero() || b.isZero()) return Extended::fromParts(negative, 0, 0);
  const Unpacked x = unpack(a);
  const Unpacked y = unpack(b);
  const Uint128 product = (x.significand >> 64) * (y.significand >> 64);  // exact, 127-128 bits
  return pack(normalised(negative, x.exponent + y.exponent + 1, product));
}

Extended operator/(Extended a, Extended b) {
  const bool negative = a.negative() != b.negative();
  if (a.isNotANumber() || b.isNotANumber()) return Extended::notANumber();
  if (a.isInfinite()) return b.isInfinite() ? Extended::notANumber() : Extended::infinity(negative);
  if (b.isInfinite()) return Extended::fromParts(negative, 0, 0);
  if (b.isZero()) return a.isZero() ? Extended::notANumber() : Extended::infinity(negative);
  if (a.isZero()) return Extended::fromParts(negative, 0, 0);
  const Unpacked x = unpack(a);
  const Unpacked y = unpack(b);
  const auto dividend = static_cast<std::uint64_t>(x.significand >> 64);
  const auto divisor = static_cast<std::uint64_t>(y.significand >> 64);
  // An unnormal divisor (an exponent without its integer bit), which no operation produces, is
  // an invalid operand, as on the x87.
  if (divisor == 0) return Extended::notANumber();
  // 64 + 62 quotient bits in two long-division steps, and the remainder as a sticky bit.
  const Uint128 first = (Uint128{dividend} << 64) / divisor;
  Uint128 remainder = (Uint128{dividend} << 64) % divisor;
  const Uint128 second = (remainder << 62) / divisor;
  remainder = (remainder << 62) % divisor;
  const Uint128 quotient = (first << 62) | second | (remainder != 0 ? 1 : 0);
  return pack(normalised(negative, x.exponent - y.exponent + 1, quotient));
}

Extended squareRoot(Extended x) {
  if (x.isNotANumber()) return x;
  if (x.isZero()) return x;  // the root of -0 is -0
  if (x.negative()) return Extended::notANumber();
  if (x.isInfinite()) return x;
  const Unpacked u = unpack(x);
  // x = m * 2^(e - 127) with m in [2^127, 2^128); an even power of two in front of an
  // integer radicand of 127 or 128 bits gives a root of 64 bits.
  const int scaled = u.exponent - 127;
  const bool odd = (scaled & 1) != 0;
  const Uint128 radicand = odd ? u.significand >> 1 : u.significand;  // the odd case is exact
  if (radicand == 0) return Extended::notANumber();                   // an unnormal, as in division
  const int halfExponent = (scaled + (odd ? 1 : 0)) / 2;
  constexpr std::uint64_t kLargest = ~std::uint64_t{0};
  const double estimate = std::sqrt(static_cast<double>(radicand));
  std::uint64_t root = estimate >= 0x1p64 ? kLargest : static_cast<std::uint64_t>(estimate);
  // One Newton step from the double's estimate, then the last unit by hand: the result is
  // exact whatever the estimate.
  const Uint128 step = (Uint128{root} + radicand / root) / 2;
  root = step > kLargest ? kLargest : static_cast<std::uint64_t>(step);
  while (Uint128{root} * root > radicand) --root;
  while (root != kLargest && Uint128{root + 1} * (root + 1) <= radicand) ++root;
  const Uint128 remainder = radicand - Uint128{root} * root;
  // The root is never halfway between two integers; it is past the half when the remainder
  // is above the root, since (r + 1/2)^2 = r^2 + r + 1/4.
  Uint128 significand = Uint128{root} * (Uint128{1} << 64);
  if (remainder > root) {
    significand |= (Uint128{1} << 63) | 1;
  } else if (remainder != 0) {
    significand |= 1;
  }
  // root * 2^halfExponent = significand * 2^(halfExponent - 64).
  return pack(normalised(false, halfExponent + 63, significand));
}

bool operator==(Extended a, Extended b) {
  if (a.isNotANumber() || b.isNotANumber()) return false;
  if (a.isZero() && b.isZero()) return true;
  return a.identical(b);
}

bool operator<(Extended a, Extended b) {
  if (a.isNotANumber() || b.isNotANumber()) return false;
  if (a.isZero() && b.isZero()) return false;
  // Sign and magnitude: the magnitudes order as (exponent, significand) does.
  const auto magnitude = [](Extended x) {
    return (Uint128(x.biasedExponent()) << 64) | x.significand();
  };
  const bool aNegative = a.negative() && !a.isZero();
  const bool bNegative = b.negative() && !b.isZero();
  if (aNegative != bNegative) return aNegative;
  return aNegative ? magnitude(a) > magnitude(b) : magnitude(a) < magnitude(b);
}

}  // namespace numeric
