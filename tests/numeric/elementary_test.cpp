// SPDX-License-Identifier: MIT
// Logarithm and power against the nearest extended values of the exact results (worked out
// to 80 decimal digits).
#include "numeric/elementary.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using numeric::Extended;

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;

Extended ext(int exponent, std::uint64_t significand, bool negative = false) {
  return Extended::fromParts(negative, exponent + Extended::kExponentBias, significand);
}

struct Case {
  const char* name;
  Extended actual;
  Extended expected;
};

void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_TRUE(c.actual.identical(c.expected))
        << c.name << ": " << std::hex << c.actual.significand() << " e" << std::dec
        << c.actual.biasedExponent() - Extended::kExponentBias;
  }
}

TEST(ElementaryTest, NaturalLogarithm) {
  expectAll({
      {"ln 1", naturalLogarithm(Extended::fromInteger(1)), Extended{}},
      {"ln 2", naturalLogarithm(Extended::fromInteger(2)), ext(-1, 0xB17217F7D1CF79AC)},
      {"ln 1/2", naturalLogarithm(Extended::fromDouble(0.5)), ext(-1, 0xB17217F7D1CF79AC, true)},
      {"ln 3", naturalLogarithm(Extended::fromInteger(3)), ext(0, 0x8C9F53D5681854BB)},
      {"ln 10", naturalLogarithm(Extended::fromInteger(10)), ext(1, 0x935D8DDDAAA8AC17)},
      {"ln 1e300 (a double)", naturalLogarithm(Extended::fromDouble(1e300)),
       ext(9, 0xACB1A23FC3FDA9AC)},
      // ln(1 + 2^-63) = 2^-63 - 2^-127 + ...: the series keeps its relative precision.
      {"ln (1 + 2^-63)", naturalLogarithm(ext(0, kOne | 1)), ext(-64, ~std::uint64_t{0})},
      {"ln (1 - 2^-64)", naturalLogarithm(ext(-1, ~std::uint64_t{0})), ext(-64, kOne, true)},
      // The least subnormal: -16445 ln 2 = -11398.805384308300613...
      {"ln 2^-16445", naturalLogarithm(Extended::fromParts(false, 0, 1)),
       ext(13, 0xB21B38B6AA03736C, true)},
  });
}

TEST(ElementaryTest, PowerOfTen) {
  const Extended ten = Extended::fromInteger(10);
  expectAll({
      {"10^2", power(ten, Extended::fromInteger(2)).value, Extended::fromInteger(100)},
      {"10^0.5", power(ten, Extended::fromDouble(0.5)).value, ext(1, 0xCA62C1D6D2DA9490)},
      {"10^-3.5", power(ten, Extended::fromDouble(-3.5)).value, ext(-12, 0xA5CB5F4E16D15F14)},
      {"10^27 is exact", power(ten, Extended::fromInteger(27)).value, ext(89, 0xCECB8F27F4200F3A)},
      {"10^0 is 1", power(ten, Extended{}).value, Extended::fromInteger(1)},
      {"2^-2047", power(Extended::fromInteger(2), Extended::fromInteger(-2047)).value,
       ext(-2047, kOne)},
  });
}

TEST(ElementaryTest, PowerLeavesTheRangeAtTwoToThe2048) {
  const Extended ten = Extended::fromInteger(10);
  // log2 10 * 616 = 2046.3, * 617 = 2049.6.
  EXPECT_FALSE(power(ten, Extended::fromInteger(616)).outOfRange);
  EXPECT_TRUE(power(ten, Extended::fromInteger(617)).outOfRange);
  EXPECT_TRUE(power(ten, Extended::fromInteger(-617)).outOfRange);
  EXPECT_TRUE(power(Extended::fromInteger(2), Extended::fromInteger(2048)).outOfRange);
  EXPECT_FALSE(power(Extended::fromInteger(2), Extended::fromInteger(2047)).outOfRange);
}

}  // namespace
