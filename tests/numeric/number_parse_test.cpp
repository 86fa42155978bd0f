// SPDX-License-Identifier: MIT
#include "numeric/number_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using numeric::Extended;
using numeric::parseNumber;

// significand * 2^(exponent - 63), the extended values nearest to decimals that no double
// holds (worked out with exact fractions).
Extended ext(int exponent, std::uint64_t significand, bool negative = false) {
  return Extended::fromParts(negative, exponent + Extended::kExponentBias, significand);
}

// A value that a double holds exactly, or the nearest extended value.
struct Expected {
  Expected(double exact) : value(Extended::fromDouble(exact)) {}  // NOLINT: the tables
  Expected(Extended nearest) : value(nearest) {}                  // NOLINT
  Extended value;
};

struct Case {
  std::string_view text;
  Expected expected;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_TRUE(parseNumber(c.text).identical(c.expected.value)) << '"' << c.text << '"';
  }
}

// |a / b - 1| below 2^-62: within two units of the last place.
bool near(Extended a, Extended b) {
  const Extended ratio = a / b - Extended::fromInteger(1);
  const Extended bound = ext(-62, std::uint64_t{1} << 63);
  return ratio < bound && ratio > -bound;
}

TEST(ParseNumber, ReadsSignDigitsAndPoint) {
  expectAll({
      {"", 0.0},
      {"  -12.5", -12.5},
      {"\t\n 3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"+7", 7.0},
      {"0.1", ext(-4, 0xCCCCCCCCCCCCCCCD)},  // one correctly rounded quotient 1 / 10
      {"007.250", 7.25},
      {"123456789012345678",
       Extended::fromUnsigned(123456789012345678)},  // 18 digits, exact in 64 bits
  });
}

TEST(ParseNumber, StopsAtTheFirstCharacterThatDoesNotFit) {
  expectAll({
      {"1,2", 1.0},
      {"12abc", 12.0},
      {"1 000", 1.0},
      {"1.2.3", ext(0, 0x999999999999999A)},
      {"abc", 0.0},
      {",5", 0.0},
      {"- 5", 0.0},
      {"--5", 0.0},
      {"+", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"-.e5", 0.0},
      {std::string_view("\0"
                        "5",
                        2),
       0.0},  // a cursor key in front of the digit
  });
}

TEST(ParseNumber, MinusOnZeroDigitsIsNegativeZero) {
  for (std::string_view text : {"-0", "-0.000", "-.0e5"}) {
    const Extended value = parseNumber(text);
    EXPECT_TRUE(value.isZero()) << text;
    EXPECT_TRUE(value.negative()) << text;
  }
  EXPECT_FALSE(parseNumber("0").negative());
}

TEST(ParseNumber, MoreThanEighteenDigitsGiveZero) {
  expectAll({
      {"999999999999999999", Extended::fromUnsigned(999999999999999999)},
      {"1234567890123456789", 0.0},
      {"0.000000000000000001", 0.0},  // 19 digits, leading zeros included
      {"12345678901234567.89", 0.0},
      {"-0000000000000000000", 0.0},
  });
}

TEST(ParseNumber, ReadsTheExponent) {
  expectAll({
      {"1e3", 1000.0},
      {"1E3", 1000.0},
      {"1d3", 1000.0},
      {"1D+03", 1000.0},
      {"2.5e-3", ext(-9, 0xA3D70A3D70A3D70A)},
      {"1e5x", 100000.0},
      {"1.e2", 100.0},
      {"1.5e20", 150000000000000000000.0},  // 15 times 10^19, both exact
      {"1e", 0.0},
      {"1e+", 0.0},
      {"1ex", 0.0},
      {"1e-", 0.0},
  });
}

TEST(ParseNumber, LargePowersOfTenAreCorrectlyRounded) {
  // Repeated multiplication by 10 drifts in the last bits well before 10^300.
  expectAll({
      {"1e38", ext(126, 0x96769950B50D88F4)},
      {"1e39", ext(129, 0xBC143FA4E250EB31)},
      {"1e100", ext(332, 0x924D692CA61BE758)},
      {"1e300", ext(996, 0xBF21E44003ACDD2D)},
      {"1e306", ext(1016, 0xB6472E511C81471E)},
      {"-1e306", ext(1016, 0xB6472E511C81471E, true)},
  });
}

TEST(ParseNumber, ScaleOutsideThreeHundredSixGivesZero) {
  // The scale is the exponent minus the fraction length.
  expectAll({
      {"1e307", 0.0},
      {"1e400", 0.0},
      {"0.5e-306", 0.0},  // scale -307
      {"1e-307", 0.0},
      {"1e325", 0.0},
      {"1e99999999999999999999", 0.0},  // passes 324 long before it could overflow
      {"1e-99999999999999999999", 0.0},
  });
}

TEST(ParseNumber, SmallScalesGiveTinyValues) {
  // 1 over the nearest 10^50, so near 10^-50 rather than nearest to it.
  EXPECT_TRUE(near(parseNumber("1e-50"), ext(-167, 0xEF73D256A5C0F77D)));
  EXPECT_TRUE(near(parseNumber("1e-306"), ext(-1017, 0xB3C4F1BA87BC8697)));
}

TEST(ParseNumber, TheLimitIsOnTheScaleNotOnTheExponent) {
  // "1.0e307" and "10e306" are 10 times 10^306: scale 306.
  for (std::string_view text : {"1.0e307", "10e306"}) {
    EXPECT_TRUE(near(parseNumber(text), ext(1019, 0xE3D8F9E563A198E5))) << text;
  }
}

TEST(ParseNumber, RadixForm) {
  expectAll({
      {"&H1F", 31.0},      {"&h1f", 31.0},       {"  &H10", 16.0},   {"&HFFFF", -1.0},
      {"&H7FFF", 32767.0}, {"&H8000", -32768.0}, {"&H10000", 0.0},   {"&HFFFFF", 0.0},
      {"&H1G", 1.0},       {"&17", 15.0},        {"&O17", 15.0},     {"&o17", 15.0},
      {"&Q17", 15.0},      {"&q17", 15.0},       {"&o177777", -1.0}, {"&B101", 5.0},
      {"&b101", 5.0},      {"&B102", 2.0},       {"&19", 1.0},       {"&8", 0.0},
      {"&", 0.0},          {"&H", 0.0},          {"&B", 0.0},        {"& 17", 0.0},
      {"-&H1", 0.0},
  });
}

}  // namespace
