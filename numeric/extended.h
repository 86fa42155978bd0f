// SPDX-License-Identifier: MIT
#pragma once
// The extended format of every formula: a sign, a 15-bit exponent and a 64-bit significand
// with its integer bit kept, as in the 80-bit extended format of IEEE 754. The operations
// are written in integer arithmetic and round to nearest, ties to even, so that each gives
// the same bits on every machine and with every compiler.
//
//   const Extended x = Extended::fromFloat(52.3f) * Extended::fromInteger(2);
//   const float stored = x.toFloat();  // rounded once, to nearest

#include <cstdint>
#include <limits>

#if !defined(__SIZEOF_INT128__)
#error \
    "The extended arithmetic is written in 128-bit integers (unsigned __int128), which this compiler does not offer."
#endif

namespace numeric {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "stored values are IEEE 754 single precision, and constants enter as IEEE doubles");

// __extension__: the 128-bit integer is a GNU extension that -Wpedantic would refuse.
__extension__ using Uint128 = unsigned __int128;

class Extended {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr int kInfiniteExponent = 0x7FFF;  // all ones: an infinity or not a number

  constexpr Extended() = default;  // +0

  // The format's own fields: `biasedExponent` 0 with an integer bit of 0 is a subnormal
  // (or zero), 0x7FFF an infinity (significand 2^63) or not a number.
  static constexpr Extended fromParts(bool negative, int biasedExponent,
                                      std::uint64_t significand) {
    return Extended(significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) |
                                                            (biasedExponent & 0x7FFF)));
  }
  static Extended fromFloat(float value);
  static Extended fromDouble(double value);
  static Extended fromInteger(std::int64_t value);
  static Extended fromUnsigned(std::uint64_t value);
  static Extended infinity(bool negative);
  static Extended notANumber();

  constexpr bool negative() const { return (signAndExponent_ & 0x8000) != 0; }
  constexpr int biasedExponent() const { return signAndExponent_ & 0x7FFF; }
  constexpr std::uint64_t significand() const { return significand_; }

  constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }
  constexpr bool isNotANumber() const {
    return biasedExponent() == kInfiniteExponent && significand_ != kIntegerBit;
  }
  constexpr bool isInfinite() const {
    return biasedExponent() == kInfiniteExponent && significand_ == kIntegerBit;
  }

  // Rounded once to single precision, to nearest with ties to even; beyond the single range
  // an infinity, below it a subnormal or a zero of the same sign.
  float toFloat() const;

  constexpr Extended operator-() const {
    return Extended(significand_, static_cast<std::uint16_t>(signAndExponent_ ^ 0x8000));
  }
  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b) { return a + -b; }
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend Extended squareRoot(Extended x);

  // IEEE comparisons: not-a-number is unordered, and the two zeros are equal.
  friend bool operator==(Extended a, Extended b);
  friend bool operator<(Extended a, Extended b);
  friend bool operator>(Extended a, Extended b) { return b < a; }
  friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
  friend bool operator>=(Extended a, Extended b) { return b <= a; }

  // The same sign, exponent and significand: bit for bit, unlike ==.
  constexpr bool identical(Extended other) const {
    return significand_ == other.significand_ && signAndExponent_ == other.signAndExponent_;
  }

  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

 private:
  constexpr Extended(std::uint64_t significand, std::uint16_t signAndExponent)
      : significand_(significand), signAndExponent_(signAndExponent) {}

  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// The IEEE square root, rounded once; the root of -0 is -0, of a negative number not a number.
Extended squareRoot(Extended x);

// A finite non-zero value taken apart: significand * 2^(exponent - 127), with the top bit
// of the significand set. What the operations compute in before one rounding packs it.
struct Unpacked {
  bool negative = false;
  int exponent = 0;
  Uint128 significand = 0;
};

// The significand of a finite, non-zero x, normalised.
Unpacked unpack(Extended x);
// significand * 2^(exponent - 127) with the significand shifted up to its top bit (a zero
// significand stays as it is).
Unpacked normalised(bool negative, int exponent, Uint128 significand);
// The number of leading zero bits; 128 for 0.
int leadingZeros(Uint128 value);
// Rounds to nearest, ties to even, once: to an infinity beyond the range, to a subnormal or
// a zero below it. The lowest bit of the significand may be a sticky bit, set when the
// exact value has more bits below it that are not all zero.
Extended pack(Unpacked value);

}  // namespace numeric
