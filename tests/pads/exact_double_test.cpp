// SPDX-License-Identifier: MIT
// Whole-number roundings, binary exponents and powers of two of doubles, against values worked
// out by hand: ties, negative zero, the last fractions below 2^52, subnormals and the values
// beyond each range.

#include "pads/exact_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLeastSubnormal = 0x1p-1074;

// The same value and the same sign: -0 is not 0 here.
void expectSameBits(double expected, double actual, double x) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
      << "of " << x << ": " << actual << " where " << expected << " was expected";
}

struct RoundingCase {
  double x;
  double halfEven;
  double halfAway;
};

TEST(ExactDouble, RoundsToWholeNumbers) {
  const RoundingCase cases[] = {
      {.x = 0.0, .halfEven = 0.0, .halfAway = 0.0},
      {.x = -0.0, .halfEven = -0.0, .halfAway = -0.0},
      {.x = 0.3, .halfEven = 0.0, .halfAway = 0.0},
      {.x = -0.3, .halfEven = -0.0, .halfAway = -0.0},
      {.x = 0.5, .halfEven = 0.0, .halfAway = 1.0},
      {.x = -0.5, .halfEven = -0.0, .halfAway = -1.0},
      {.x = 1.5, .halfEven = 2.0, .halfAway = 2.0},
      {.x = 2.5, .halfEven = 2.0, .halfAway = 3.0},
      {.x = -2.5, .halfEven = -2.0, .halfAway = -3.0},
      {.x = 3.5, .halfEven = 4.0, .halfAway = 4.0},
      {.x = 2.4999999999999996, .halfEven = 2.0, .halfAway = 2.0},
      {.x = 2.5000000000000004, .halfEven = 3.0, .halfAway = 3.0},
      // The double just below 0.5, which a rounding by adding 0.5 would take up to 1.
      {.x = 0.49999999999999994, .halfEven = 0.0, .halfAway = 0.0},
      {.x = -0.49999999999999994, .halfEven = -0.0, .halfAway = -0.0},
      {.x = kLeastSubnormal, .halfEven = 0.0, .halfAway = 0.0},
      {.x = 123456.5, .halfEven = 123456.0, .halfAway = 123457.0},
      {.x = 1e15 + 0.5, .halfEven = 1e15, .halfAway = 1e15 + 1},
      // Just below 2^52 the doubles are halves apart: every one is a tie or whole.
      {.x = 0x1p52 - 0.5, .halfEven = 0x1p52, .halfAway = 0x1p52},
      {.x = 0x1p52 - 1.5, .halfEven = 0x1p52 - 2, .halfAway = 0x1p52 - 1},
      {.x = -(0x1p52 - 1.5), .halfEven = -(0x1p52 - 2), .halfAway = -(0x1p52 - 1)},
      // From 2^52 on every double is whole already.
      {.x = 0x1p52, .halfEven = 0x1p52, .halfAway = 0x1p52},
      {.x = 0x1p52 + 1, .halfEven = 0x1p52 + 1, .halfAway = 0x1p52 + 1},
      {.x = -1e300, .halfEven = -1e300, .halfAway = -1e300},
      {.x = kInfinity, .halfEven = kInfinity, .halfAway = kInfinity},
      {.x = -kInfinity, .halfEven = -kInfinity, .halfAway = -kInfinity},
  };
  for (const RoundingCase& c : cases) {
    expectSameBits(c.halfEven, pads::roundHalfEven(c.x), c.x);
    expectSameBits(c.halfAway, pads::roundHalfAway(c.x), c.x);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(pads::roundHalfEven(nan)));
  EXPECT_TRUE(std::isnan(pads::roundHalfAway(nan)));
}

TEST(ExactDouble, RoundsToIntegersAndMarksTheOutOfRange) {
  EXPECT_EQ(pads::roundedToInteger<long long>(9999.5), 10000);
  EXPECT_EQ(pads::roundedToInteger<long long>(-9999.5), -10000);
  EXPECT_EQ(pads::roundedToInteger<long long>(0.49999999999999994), 0);
  EXPECT_EQ(pads::roundedToInteger<long>(2.5), 3);
  // The greatest double below 2^63 still fits; 2^63 and beyond, and a NaN, give the least.
  EXPECT_EQ(pads::roundedToInteger<long long>(0x1.fffffffffffffp62), 0x7ffffffffffffc00LL);
  EXPECT_EQ(pads::roundedToInteger<long long>(-0x1.fffffffffffffp62), -0x7ffffffffffffc00LL);
  EXPECT_EQ(pads::roundedToInteger<long long>(0x1p63), LLONG_MIN);
  EXPECT_EQ(pads::roundedToInteger<long long>(-0x1p64), LLONG_MIN);
  EXPECT_EQ(pads::roundedToInteger<long long>(kInfinity), LLONG_MIN);
  EXPECT_EQ(pads::roundedToInteger<long long>(std::numeric_limits<double>::quiet_NaN()), LLONG_MIN);
  // A 32-bit type's range (a long in the browser's build).
  EXPECT_EQ(pads::roundedToInteger<std::int32_t>(2147483647.4), 2147483647);
  EXPECT_EQ(pads::roundedToInteger<std::int32_t>(2147483647.5), INT32_MIN);
  EXPECT_EQ(pads::roundedToInteger<std::int32_t>(-2147483648.4), INT32_MIN);
}

TEST(ExactDouble, BinaryExponents) {
  const struct {
    double x;
    int exponent;
  } cases[] = {
      {.x = 1.0, .exponent = 0},
      {.x = 3.0, .exponent = 1},
      {.x = -3.0, .exponent = 1},
      {.x = 0.75, .exponent = -1},
      {.x = 1023.9999999999999, .exponent = 9},
      {.x = 1024.0, .exponent = 10},
      {.x = 0x1.fffffffffffffp1023, .exponent = 1023},
      {.x = 0x1p-1022, .exponent = -1022},
      // Subnormals: the exponent of their leading bit.
      {.x = 0x0.fffffffffffffp-1022, .exponent = -1023},
      {.x = 0x1p-1023, .exponent = -1023},
      {.x = 0x1.8p-1070, .exponent = -1070},
      {.x = kLeastSubnormal, .exponent = -1074},
      {.x = -kLeastSubnormal, .exponent = -1074},
  };
  for (const auto& c : cases) EXPECT_EQ(pads::binaryExponent(c.x), c.exponent) << c.x;
  EXPECT_EQ(pads::binaryExponent(0.0), INT_MIN);
  EXPECT_EQ(pads::binaryExponent(-0.0), INT_MIN);
  EXPECT_EQ(pads::binaryExponent(std::numeric_limits<double>::quiet_NaN()), INT_MIN);
  EXPECT_EQ(pads::binaryExponent(kInfinity), INT_MAX);
  EXPECT_EQ(pads::binaryExponent(-kInfinity), INT_MAX);
}

TEST(ExactDouble, PowersOfTwo) {
  const struct {
    int n;
    double power;
  } cases[] = {
      {.n = 0, .power = 1.0},           {.n = 1, .power = 2.0},
      {.n = -1, .power = 0.5},          {.n = 10, .power = 1024.0},
      {.n = 1023, .power = 0x1p1023},   {.n = 1024, .power = kInfinity},
      {.n = 5000, .power = kInfinity},  {.n = -1022, .power = 0x1p-1022},
      {.n = -1023, .power = 0x1p-1023}, {.n = -1074, .power = kLeastSubnormal},
      {.n = -1075, .power = 0.0},       {.n = -5000, .power = 0.0},
  };
  for (const auto& c : cases) expectSameBits(c.power, pads::twoToThe(c.n), c.n);
}

// x = m 2^e with m in [0.5, 1), as frexp splits a positive x.
TEST(ExactDouble, BinaryFractions) {
  const struct {
    double x;
    double fraction;
    int exponent;
  } cases[] = {
      {.x = 1.0, .fraction = 0.5, .exponent = 1},
      {.x = 3.0, .fraction = 0.75, .exponent = 2},
      {.x = 0.75, .fraction = 0.75, .exponent = 0},
      {.x = 0x1.fffffffffffffp1023, .fraction = 0x1.fffffffffffffp-1, .exponent = 1024},
      {.x = 0x1p-1022, .fraction = 0.5, .exponent = -1021},
      // Subnormals: as if normal.
      {.x = 0x0.fffffffffffffp-1022, .fraction = 0x1.ffffffffffffep-1, .exponent = -1022},
      {.x = 0x1.8p-1070, .fraction = 0.75, .exponent = -1069},
      {.x = kLeastSubnormal, .fraction = 0.5, .exponent = -1073},
  };
  for (const auto& c : cases) {
    int exponent = 0;
    expectSameBits(c.fraction, pads::binaryFraction(c.x, exponent), c.x);
    EXPECT_EQ(exponent, c.exponent) << c.x;
  }
}

}  // namespace
