// SPDX-License-Identifier: MIT
#include "numeric/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

using numeric::parseNumber;

struct Case {
  std::string_view text;
  long double expected;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(parseNumber(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, ReadsSignDigitsAndPoint) {
  expectAll({
      {"", 0.0L},
      {"  -12.5", -12.5L},
      {"\t\n 3", 3.0L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"+7", 7.0L},
      {"0.1", 0.1L},  // one correctly rounded quotient 1 / 10
      {"007.250", 7.25L},
      {"123456789012345678", 123456789012345678.0L},  // 18 digits, exact in 64 bits
  });
}

TEST(ParseNumber, StopsAtTheFirstCharacterThatDoesNotFit) {
  expectAll({
      {"1,2", 1.0L},
      {"12abc", 12.0L},
      {"1 000", 1.0L},
      {"1.2.3", 1.2L},
      {"abc", 0.0L},
      {",5", 0.0L},
      {"- 5", 0.0L},
      {"--5", 0.0L},
      {"+", 0.0L},
      {"-", 0.0L},
      {".", 0.0L},
      {"-.e5", 0.0L},
      {std::string_view("\0"
                        "5",
                        2),
       0.0L},  // a cursor key in front of the digit
  });
}

TEST(ParseNumber, MinusOnZeroDigitsIsNegativeZero) {
  for (std::string_view text : {"-0", "-0.000", "-.0e5"}) {
    const long double value = parseNumber(text);
    EXPECT_EQ(value, 0.0L) << text;
    EXPECT_TRUE(std::signbit(value)) << text;
  }
  EXPECT_FALSE(std::signbit(parseNumber("0")));
}

TEST(ParseNumber, MoreThanEighteenDigitsGiveZero) {
  expectAll({
      {"999999999999999999", 999999999999999999.0L},
      {"1234567890123456789", 0.0L},
      {"0.000000000000000001", 0.0L},  // 19 digits, leading zeros included
      {"12345678901234567.89", 0.0L},
      {"-0000000000000000000", 0.0L},
  });
}

TEST(ParseNumber, ReadsTheExponent) {
  expectAll({
      {"1e3", 1000.0L},
      {"1E3", 1000.0L},
      {"1d3", 1000.0L},
      {"1D+03", 1000.0L},
      {"2.5e-3", 0.0025L},
      {"1e5x", 100000.0L},
      {"1.e2", 100.0L},
      {"1.5e20", 150000000000000000000.0L},  // 15 times 10^19, both exact
      {"1e", 0.0L},
      {"1e+", 0.0L},
      {"1ex", 0.0L},
      {"1e-", 0.0L},
  });
}

TEST(ParseNumber, LargePowersOfTenAreCorrectlyRounded) {
  // Repeated multiplication by 10 drifts in the last bits well before 10^300.
  expectAll({
      {"1e38", 1e38L},
      {"1e39", 1e39L},
      {"1e100", 1e100L},
      {"1e300", 1e300L},
      {"1e306", 1e306L},
      {"-1e306", -1e306L},
  });
}

TEST(ParseNumber, ScaleOutsideThreeHundredSixGivesZero) {
  // The scale is the exponent minus the fraction length.
  expectAll({
      {"1e307", 0.0L},
      {"1e400", 0.0L},
      {"0.5e-306", 0.0L},  // scale -307
      {"1e-307", 0.0L},
      {"1e325", 0.0L},
      {"1e99999999999999999999", 0.0L},  // passes 324 long before it could overflow
      {"1e-99999999999999999999", 0.0L},
  });
}

TEST(ParseNumber, SmallScalesGiveTinyValues) {
  const long double tiny = parseNumber("1e-50");
  EXPECT_GT(tiny, 0.0L);
  EXPECT_NEAR(tiny / 1e-50L, 1.0L, 1e-18L);
  EXPECT_GT(parseNumber("1e-306"), 0.0L);
}

TEST(ParseNumber, TheLimitIsOnTheScaleNotOnTheExponent) {
  // "1.0e307" and "10e306" are 10 times 10^306: scale 306.
  for (std::string_view text : {"1.0e307", "10e306"}) {
    EXPECT_NEAR(parseNumber(text) / 1e307L, 1.0L, 1e-18L) << text;
  }
}

TEST(ParseNumber, RadixForm) {
  expectAll({
      {"&H1F", 31.0L},      {"&h1f", 31.0L},       {"  &H10", 16.0L},   {"&HFFFF", -1.0L},
      {"&H7FFF", 32767.0L}, {"&H8000", -32768.0L}, {"&H10000", 0.0L},   {"&HFFFFF", 0.0L},
      {"&H1G", 1.0L},       {"&17", 15.0L},        {"&O17", 15.0L},     {"&o17", 15.0L},
      {"&Q17", 15.0L},      {"&q17", 15.0L},       {"&o177777", -1.0L}, {"&B101", 5.0L},
      {"&b101", 5.0L},      {"&B102", 2.0L},       {"&19", 1.0L},       {"&8", 0.0L},
      {"&", 0.0L},          {"&H", 0.0L},          {"&B", 0.0L},        {"& 17", 0.0L},
      {"-&H1", 0.0L},
  });
}

}  // namespace
