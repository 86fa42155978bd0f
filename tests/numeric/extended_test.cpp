// SPDX-License-Identifier: MIT
// The extended format's operations against values worked out by hand: exact results, the
// ties of rounding to nearest even, the ends of the range and the special values.
#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "numeric/bits.h"

namespace {

using numeric::Extended;

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;

// significand * 2^(exponent - 63): the exponent is that of the integer bit.
Extended ext(int exponent, std::uint64_t significand, bool negative = false) {
  return Extended::fromParts(negative, exponent + Extended::kExponentBias, significand);
}
// The subnormals: significand * 2^(-16382 - 63).
Extended subnormal(std::uint64_t significand) {
  return Extended::fromParts(false, 0, significand);
}
const Extended kLargest = ext(16383, ~std::uint64_t{0});
const Extended kInfinity = Extended::infinity(false);

std::string show(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%d:%016llx", x.negative() ? "-" : "", x.biasedExponent(),
                static_cast<unsigned long long>(x.significand()));
  return text;
}

void expectIdentical(Extended actual, Extended expected, const std::string& what) {
  EXPECT_TRUE(actual.identical(expected))
      << what << ": " << show(actual) << " instead of " << show(expected);
}

struct Case {
  const char* name;
  Extended actual;
  Extended expected;
};

void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) expectIdentical(c.actual, c.expected, c.name);
}

TEST(ExtendedTest, AdditionRoundsOnceToNearestEven) {
  const Extended one = ext(0, kOne);
  expectAll({
      {"2^24 + 1 is exact", Extended::fromInteger(16777216) + one, Extended::fromInteger(16777217)},
      {"1 + 2^-64 ties to the even 1", one + ext(-64, kOne), one},
      {"1 + 2^-64 + 2^-100 goes up", one + ext(-64, kOne | (kOne >> 36)), ext(0, kOne | 1)},
      {"(1 + 2^-63) + 2^-64 ties up to the even", ext(0, kOne | 1) + ext(-64, kOne),
       ext(0, kOne | 2)},
      {"1 - 2^-65 ties to the even 1", one - ext(-65, kOne), one},
      {"1 - 2^-64 is exact below 1", one - ext(-64, kOne), ext(-1, ~std::uint64_t{0})},
      {"(1 + 2^-63) - 1 cancels exactly", ext(0, kOne | 1) - one, ext(-63, kOne)},
      {"1 + tiny stays 1", one + subnormal(1), one},
      {"x - x is +0", one - one, Extended{}},
      {"-0 + -0 is -0", -Extended{} + -Extended{}, -Extended{}},
      {"+0 + -0 is +0", Extended{} + -Extended{}, Extended{}},
      {"subnormals add exactly", subnormal(1) + subnormal(1), subnormal(2)},
      {"into the smallest normal", subnormal(kOne - 1) + subnormal(1), ext(-16382, kOne)},
      {"the largest doubled overflows", kLargest + kLargest, kInfinity},
      {"infinity absorbs", kInfinity + one, kInfinity},
  });
  EXPECT_TRUE((kInfinity - kInfinity).isNotANumber());
}

TEST(ExtendedTest, MultiplicationRoundsOnceToNearestEven) {
  const Extended half = ext(-1, kOne);
  expectAll({
      {"(1 + 2^-63)^2 drops 2^-126", ext(0, kOne | 1) * ext(0, kOne | 1), ext(0, kOne | 2)},
      {"(1 + 2^-32)^2 ties to even", ext(0, kOne | (kOne >> 32)) * ext(0, kOne | (kOne >> 32)),
       ext(0, kOne | (kOne >> 31))},
      {"(1 + 2^-63) 1.5 ties up to the even", ext(0, kOne | 1) * Extended::fromDouble(1.5),
       ext(0, kOne | (kOne >> 1) | 2)},
      {"half the smallest normal is subnormal", ext(-16382, kOne) * half, subnormal(kOne >> 1)},
      {"half the least subnormal ties to 0", subnormal(1) * half, Extended{}},
      {"0.75 of it rounds up to it", subnormal(1) * ext(-1, kOne | (kOne >> 1)), subnormal(1)},
      {"3 of it is exact", subnormal(1) * Extended::fromInteger(3), subnormal(3)},
      {"the largest doubled overflows", kLargest * Extended::fromInteger(2), kInfinity},
      {"signs", Extended::fromInteger(-3) * Extended::fromInteger(5), Extended::fromInteger(-15)},
      {"-1 * 0 is -0", Extended::fromInteger(-1) * Extended{}, -Extended{}},
  });
  EXPECT_TRUE((kInfinity * Extended{}).isNotANumber());
}

TEST(ExtendedTest, DivisionRoundsOnceToNearestEven) {
  expectAll({
      {"1 / 3", Extended::fromInteger(1) / Extended::fromInteger(3), ext(-2, 0xAAAAAAAAAAAAAAAB)},
      {"2 / 3", Extended::fromInteger(2) / Extended::fromInteger(3), ext(-1, 0xAAAAAAAAAAAAAAAB)},
      {"1 / 10", Extended::fromInteger(1) / Extended::fromInteger(10), ext(-4, 0xCCCCCCCCCCCCCCCD)},
      {"10 / 4 is exact", Extended::fromInteger(10) / Extended::fromInteger(4),
       Extended::fromDouble(2.5)},
      {"-1 / 4", Extended::fromInteger(-1) / Extended::fromInteger(4), ext(-2, kOne, true)},
      {"smallest normal / 2^63", ext(-16382, kOne) / ext(63, kOne), subnormal(1)},
      {"smallest normal / 2^64 ties to 0", ext(-16382, kOne) / ext(64, kOne), Extended{}},
      {"the largest / a half overflows", kLargest / ext(-1, kOne), kInfinity},
      {"1 / 0 is infinite", Extended::fromInteger(1) / Extended{}, kInfinity},
      {"1 / -0", Extended::fromInteger(1) / -Extended{}, -kInfinity},
  });
  EXPECT_TRUE((Extended{} / Extended{}).isNotANumber());
}

TEST(ExtendedTest, SquareRootIsCorrectlyRounded) {
  expectAll({
      {"sqrt 4", squareRoot(Extended::fromInteger(4)), Extended::fromInteger(2)},
      {"sqrt 2", squareRoot(Extended::fromInteger(2)), ext(0, 0xB504F333F9DE6484)},
      {"sqrt 10", squareRoot(Extended::fromInteger(10)), ext(1, 0xCA62C1D6D2DA9490)},
      {"sqrt (1 - 2^-64)", squareRoot(ext(-1, ~std::uint64_t{0})), ext(-1, ~std::uint64_t{0})},
      {"sqrt of the least subnormal", squareRoot(subnormal(1)), ext(-8223, 0xB504F333F9DE6484)},
      {"sqrt of the largest", squareRoot(kLargest), ext(8191, ~std::uint64_t{0})},
      {"sqrt -0 is -0", squareRoot(-Extended{}), -Extended{}},
      {"sqrt infinity", squareRoot(kInfinity), kInfinity},
  });
  EXPECT_TRUE(squareRoot(Extended::fromInteger(-1)).isNotANumber());
}

TEST(ExtendedTest, ToSingleRoundsOnceToNearestEven) {
  struct FloatCase {
    const char* name;
    Extended value;
    std::uint32_t bits;
  };
  const FloatCase cases[] = {
      {"1 + 2^-24 ties to 1", ext(0, kOne | (kOne >> 24)), 0x3F800000},
      {"1 + 3 2^-24 ties up", ext(0, kOne | (kOne >> 23) | (kOne >> 24)), 0x3F800002},
      {"1 + 2^-24 + 2^-63 goes up", ext(0, kOne | (kOne >> 24) | 1), 0x3F800001},
      {"the largest single", ext(127, 0xFFFFFF0000000000), 0x7F7FFFFF},
      {"half a unit above it ties up, out", ext(127, 0xFFFFFF8000000000), 0x7F800000},
      {"just below that stays", ext(127, 0xFFFFFF7FFFFFFFFF), 0x7F7FFFFF},
      {"2^-150 ties to 0", ext(-150, kOne), 0x00000000},
      {"above 2^-150 is the least subnormal", ext(-150, kOne | 1), 0x00000001},
      {"1.5 2^-149 ties to 2 2^-149", ext(-149, kOne | (kOne >> 1)), 0x00000002},
      {"-2^-160 is -0", ext(-160, kOne, true), 0x80000000},
      {"the largest subnormal rounds up to the smallest normal", ext(-127, ~std::uint64_t{0}),
       0x00800000},
      {"infinity", -kInfinity, 0xFF800000},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(numeric::bitsOf(c.value.toFloat()), c.bits) << c.name;
  }
  EXPECT_EQ(Extended::fromFloat(FLT_TRUE_MIN).toFloat(), FLT_TRUE_MIN);
  EXPECT_EQ(numeric::bitsOf(Extended::fromDouble(0.1).toFloat()), numeric::bitsOf(0.1f));
}

TEST(ExtendedTest, ConversionsAreExact) {
  expectAll({
      {"0.1 as a double", Extended::fromDouble(0.1), ext(-4, 0xCCCCCCCCCCCCD000)},
      {"the least double subnormal", Extended::fromDouble(0x1p-1074), ext(-1074, kOne)},
      {"-2^63", Extended::fromInteger(INT64_MIN), ext(63, kOne, true)},
      {"2^64 - 1", Extended::fromUnsigned(~std::uint64_t{0}), ext(63, ~std::uint64_t{0})},
      {"-0.0f", Extended::fromFloat(-0.0f), -Extended{}},
  });
  EXPECT_TRUE(Extended::fromDouble(__builtin_nan("")).isNotANumber());
}

TEST(ExtendedTest, ComparisonsFollowIeee) {
  const Extended nan = Extended::notANumber();
  EXPECT_TRUE(-Extended{} == Extended{});
  EXPECT_FALSE(-Extended{} < Extended{});
  EXPECT_FALSE(nan == nan);
  EXPECT_FALSE(nan < Extended{});
  EXPECT_FALSE(nan > Extended{});
  EXPECT_TRUE(Extended::fromInteger(-1) < ext(-1, kOne, true));
  EXPECT_TRUE(subnormal(1) > Extended{});
  EXPECT_TRUE(subnormal(~std::uint64_t{0} >> 1) < ext(-16382, kOne));
  EXPECT_TRUE(kLargest < kInfinity);
  EXPECT_TRUE(-kInfinity < -kLargest);
  EXPECT_TRUE(Extended::fromInteger(3) >= Extended::fromInteger(3));
}

}  // namespace
