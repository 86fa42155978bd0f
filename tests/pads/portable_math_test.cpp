// SPDX-License-Identifier: MIT
// The portable logarithms and powers against values rounded once from 60-digit decimal
// arithmetic, and at the edges of their ranges.

#include "pads/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Function = double (*)(double);

struct Case {
  const char* name;
  Function function;
  double x;
  double expected;
};

TEST(PortableMath, RoundedOnceFromTheExactValue) {
  const Case cases[] = {
      {"log10 2", pads::decimalLog, 2.0, 0x1.34413509f79ffp-2},
      {"log10 25.1189", pads::decimalLog, 25.1189, 0x1.666670c04b1a9p+0},
      {"log10 1000", pads::decimalLog, 1000.0, 3.0},
      {"log10 1e-300", pads::decimalLog, 1e-300, -300.0},
      {"ln 10", pads::naturalLog, 10.0, 0x1.26bb1bbb55516p+1},
      {"ln 1", pads::naturalLog, 1.0, 0.0},
      // At the edges of the exponent's range, where a significand and exponent are read off
      // a number's bits or, below the least normal number, found the long way (from 50-digit
      // decimal logarithms).
      {"ln 2^-1074", pads::naturalLog, 0x1p-1074, -744.4400719213812},
      {"log10 2^-1074", pads::decimalLog, 0x1p-1074, -323.3062153431158},
      {"ln (2^-1022 - 2^-1074)", pads::naturalLog, 0x0.fffffffffffffp-1022, -708.3964185322641},
      {"log10 2^-1022", pads::decimalLog, 0x1p-1022, -307.6526555685888},
      {"ln (1 - 2^-53)", pads::naturalLog, 0x1.fffffffffffffp-1, -1.1102230246251565e-16},
      {"log10 1.5 2^1023", pads::decimalLog, 0x1.8p+1023, 308.1297768233084},
      {"e^1", pads::exponential, 1.0, 0x1.5bf0a8b145769p+1},
      {"e^-700", pads::exponential, -700.0, 0x1.14f2b0fb9307fp-1010},
      {"e^1e-10 - 1", pads::exponentialMinusOne, 1e-10, 0x1.b7cdfd9dda4e3p-34},
      {"e^0.5 - 1", pads::exponentialMinusOne, 0.5, 0x1.4c2531c3c0d38p-1},
      {"e^700 - 1", pads::exponentialMinusOne, 700.0, 0x1.d945df4f8ec8ep+1009},
      {"e^1e-20 - 1", pads::exponentialMinusOne, 1e-20, 1e-20},
      {"10^0.5", pads::powerOfTen, 0.5, 0x1.94c583ada5b53p+1},
      {"10^-0.3", pads::powerOfTen, -0.3, 0x1.009b9cf334252p-1},
      {"10^-3", pads::powerOfTen, -3.0, 0.001},
      {"10^22", pads::powerOfTen, 22.0, 1e22},
      {"10^300", pads::powerOfTen, 300.0, 1e300},
  };
  for (const Case& c : cases) EXPECT_EQ(c.function(c.x), c.expected) << c.name;
}

// A subnormal result is rounded once, to its multiple of 2^-1074: rounded to 53 bits first,
// each of these would come out one unit off.
TEST(PortableMath, SubnormalResultsAreRoundedOnce) {
  const Case cases[] = {
      {"e^-709.029", pads::exponential, -0x1.6283b49ef1021p+9, 0x0.87ffb40f2fd0fp-1022},
      {"e^-709.585", pads::exponential, -0x1.62caed29f2ee8p+9, 0x0.4df681d3f3eabp-1022},
      {"e^-709.836", pads::exponential, -0x1.62eb0fa7bb215p+9, 0x0.3ca759322a437p-1022},
      // ln of half the smallest subnormal rounds to 0, and a hair above it to 2^-1074.
      {"e^-745.1332191019412", pads::exponential, -745.1332191019412, 0.0},
      {"e^-745.13321910194", pads::exponential, -745.13321910194, 0x0.0000000000001p-1022},
  };
  for (const Case& c : cases) EXPECT_EQ(c.function(c.x), c.expected) << c.name;
}

TEST(PortableMath, EdgesOfTheRanges) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  EXPECT_EQ(pads::decimalLog(0.0), -kInfinity);
  EXPECT_TRUE(std::isnan(pads::decimalLog(-1.0)));
  EXPECT_EQ(pads::naturalLog(kInfinity), kInfinity);
  EXPECT_EQ(pads::exponential(710.0), kInfinity);
  EXPECT_EQ(pads::exponential(-746.0), 0.0);
  EXPECT_EQ(pads::powerOfTen(309.0), kInfinity);
  EXPECT_EQ(pads::exponentialMinusOne(-50.0), -1.0);
  EXPECT_TRUE(std::signbit(pads::exponentialMinusOne(-0.0)));
  // e^709.7 is below the largest double though 2^1024 is not: e^x - 1 is e^x itself there.
  EXPECT_EQ(pads::exponentialMinusOne(709.7), pads::exponential(709.7));
  EXPECT_TRUE(std::isfinite(pads::exponential(709.7)));
}

// The pair from one reduction must be the very doubles of the two functions, over the shared
// range and at each edge where one of them leaves it.
TEST(PortableMath, ExponentialAndMinusOneAreTheTwoFunctions) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double xs[] = {-0.0,  0.0,   1e-300, -1e-20, 1e-10,      0.34657359, 0.5,
                       -0.7,  2.3,   -39.9,  -40.0,  -40.1,      -700.0,     -746.0,
                       709.7, 709.8, 710.0,  800.0,  -kInfinity, kInfinity};
  for (const double x : xs) {
    const pads::ExponentialPair pair = pads::exponentialAndMinusOne(x);
    const double e = pads::exponential(x);
    const double m = pads::exponentialMinusOne(x);
    EXPECT_EQ(pair.exponential, e) << x;
    EXPECT_EQ(pair.minusOne, m) << x;
    EXPECT_EQ(std::signbit(pair.minusOne), std::signbit(m)) << x;
  }
  const pads::ExponentialPair nan =
      pads::exponentialAndMinusOne(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(nan.exponential) && std::isnan(nan.minusOne));
}

// The ranking logarithm against the one rounded from double-double, from the smallest
// normal double to the largest and close on either side of 1, where the result is small.
TEST(PortableMath, TheQuickLogarithmIsWithinAFewUlps) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<double> xs = {2.0,
                            1000.0,
                            1e-300,
                            0.70710678118654746,
                            0.70710678118654757,
                            1.0,
                            0.1,
                            1.5,
                            std::numeric_limits<double>::max(),
                            1e-9,
                            3.7e-7,
                            1 + 1e-15,
                            1 - 1e-15};
  for (int k = -307; k < 307; ++k) xs.push_back(1.37 * pads::powerOfTen(k));
  for (int k = 1; k <= 16; ++k) {
    const double d = pads::powerOfTen(-k) * 3.1;
    xs.push_back(1 + d);
    xs.push_back(1 - d / 2);
  }
  for (const double x : xs) {
    const double expected = pads::decimalLog(x);
    const double ulp = std::nextafter(std::fabs(expected), kInfinity) - std::fabs(expected);
    EXPECT_NEAR(pads::quickDecimalLog(x), expected, 4 * ulp) << x;
  }
  EXPECT_EQ(pads::quickDecimalLog(1.0), 0.0);
  EXPECT_EQ(pads::quickDecimalLog(0.0), -kInfinity);
  EXPECT_EQ(pads::quickDecimalLog(kInfinity), kInfinity);
  EXPECT_TRUE(std::isnan(pads::quickDecimalLog(-1.0)));
  EXPECT_NEAR(pads::quickDecimalLog(4.9e-324), -323.3062, 1e-4);  // the least subnormal, 2^-1074
}

// The bounds hold the logarithm rounded from double-double across the whole range, at the
// edges of the reduction (sqrt(1/2) and sqrt(2), where they are widest) and beside 1, and
// stay within 0.0016 of each other (0.016 dB of a loss); anything but a finite positive x leaves
// them open.
TEST(PortableMath, TheLogarithmBoundsHoldItAndStayClose) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<double> xs = {
      2.0,     1000.0, 1e-300,    0.70710678118654746, 0.70710678118654757,
      1.0,     0.1,    1.5,       1.4142135623730949,  1.4142135623730951,
      1e-9,    3.7e-7, 1 + 1e-15, 1 - 1e-15,           std::numeric_limits<double>::max(),
      4.9e-324};
  for (int k = -307; k < 307; ++k) xs.push_back(1.37 * pads::powerOfTen(k));
  for (const double x : xs) {
    const pads::DecimalLogBounds bounds = pads::decimalLogBounds(x);
    const double exact = pads::decimalLog(x);
    EXPECT_LE(bounds.low, exact) << x;
    EXPECT_GE(bounds.high, exact) << x;
    EXPECT_LT(bounds.high - bounds.low, 0.0016) << x;
  }
  EXPECT_LE(pads::decimalLogBounds(2.0).low, 0x1.34413509f79ffp-2);
  EXPECT_GE(pads::decimalLogBounds(2.0).high, 0x1.34413509f79ffp-2);
  for (const double x : {0.0, -1.0, kInfinity, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(pads::decimalLogBounds(x).low, -kInfinity) << x;
    EXPECT_EQ(pads::decimalLogBounds(x).high, kInfinity) << x;
  }
}

}  // namespace
