// SPDX-License-Identifier: MIT
// The numeric model: extended evaluation, single-precision stores, the faults and the slot.
#include "numeric/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <optional>

#include "numeric/bits.h"

namespace {

using numeric::Arithmetic;
using numeric::ErrorNumber;
using numeric::Extended;
using numeric::Real;
using numeric::Single;

struct Stop {
  ErrorNumber error;
  int position;
};

Arithmetic throwingArithmetic() {
  return Arithmetic([](ErrorNumber e, int p) { throw Stop{e, p}; });
}

TEST(ArithmeticTest, FaultsOfEachOperation) {
  struct Case {
    const char* name;
    Real value;
    std::optional<ErrorNumber> fault;
  };
  const Single zero(0.0f), negativeZero(-0.0f), one(1.0f), minusOne(-1.0f);
  const Case cases[] = {
      {"1 / 0", one / zero, ErrorNumber::DivisionByZero},
      {"0 / 0", zero / zero, ErrorNumber::DivisionByZero},
      {"1 / -0", one / negativeZero, ErrorNumber::DivisionByZero},
      {"sqrt(-1)", numeric::squareRoot(minusOne), ErrorNumber::InvalidArgument},
      {"sqrt(-0)", numeric::squareRoot(negativeZero), std::nullopt},
      {"ln 0", numeric::naturalLog(zero), ErrorNumber::InvalidArgument},
      {"ln -1", numeric::naturalLog(minusOne), ErrorNumber::InvalidArgument},
      {"ln 1", numeric::naturalLog(one), std::nullopt},
      {"10^617", numeric::raisePower(10, Real(617)), ErrorNumber::Overflow},
      {"10^-617", numeric::raisePower(10, Real(-617)), ErrorNumber::Overflow},
      {"10^616", numeric::raisePower(10, Real(616)), std::nullopt},
      {"1 - 1", one - one, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.fault(), c.fault) << c.name;
  EXPECT_TRUE(numeric::squareRoot(negativeZero).value().negative());
}

TEST(ArithmeticTest, FirstFaultOfAFormulaTravelsToTheStore) {
  const Single zero(0.0f), minusOne(-1.0f);
  // The division faults first; the logarithm of its meaningless result does not replace it.
  const Real formula = numeric::naturalLog(Real(minusOne) / zero);
  EXPECT_EQ(formula.fault(), ErrorNumber::DivisionByZero);
  const Real later = numeric::squareRoot(minusOne) + Real(1) / zero;
  EXPECT_EQ(later.fault(), ErrorNumber::InvalidArgument);
}

TEST(ArithmeticTest, PowerOfZeroIsExactlyOne) {
  const Extended one = Extended::fromInteger(1);
  EXPECT_TRUE(numeric::raisePower(10, Real(0)).value().identical(one));
  EXPECT_TRUE(numeric::raisePower(10, Real(Single(-0.0f)) * 0.1).value().identical(one));
  EXPECT_TRUE(numeric::raisePower(10, Real(2)).value().identical(Extended::fromInteger(100)));
}

TEST(ArithmeticTest, TheConstantPointOneIsTheDoubleValue) {
  const Real tenth = Real(Single(1.0f)) * 0.1;
  // The double 0x3FB999999999999A, not the extended value nearest to 0.1, which is
  // 0xCCCCCCCCCCCCCCCD * 2^-67.
  EXPECT_EQ(tenth.value().significand(), 0xCCCCCCCCCCCCD000ULL);
  EXPECT_EQ(tenth.value().biasedExponent(), Extended::kExponentBias - 4);
}

TEST(ArithmeticTest, FormulasRunInExtendedPrecisionAndStoreInSingle) {
  Arithmetic arithmetic = throwingArithmetic();
  // 16777217 is no single value, but within one formula it is exact: (2^24 + 1) - 2^24 = 1.
  const Single big(16777216.0f);
  EXPECT_EQ(arithmetic.store(big + 1 - big).value(), 1.0f);
  // Stored, the sum rounds to even: 16777216.
  const Single sum = arithmetic.store(big + 1);
  EXPECT_EQ(sum.value(), 16777216.0f);
  EXPECT_EQ(arithmetic.store(sum - big).value(), 0.0f);
  EXPECT_EQ(arithmetic.pending(), std::nullopt);
}

TEST(ArithmeticTest, StoreOverflowsAboveTheLargestSingle) {
  // significand * 2^(exponent - 63)
  const auto ext = [](bool negative, int exponent, std::uint64_t significand) {
    return Extended::fromParts(negative, exponent + Extended::kExponentBias, significand);
  };
  struct Case {
    const char* name;
    Extended value;
    float stored;
    bool overflows;
  };
  const Case cases[] = {
      {"the largest single", ext(false, 127, 0xFFFFFF0000000000), FLT_MAX, false},
      {"its negative", ext(true, 127, 0xFFFFFF0000000000), -FLT_MAX, false},
      {"just under half a unit above", ext(false, 127, 0xFFFFFF7FFFFFFFFF), FLT_MAX, false},
      {"half a unit above rounds out", ext(false, 127, 0xFFFFFF8000000000), FLT_MAX, true},
      {"-1e39", ext(true, 129, 0xBC143FA4E250EB31), -FLT_MAX, true},
      {"2^-160 becomes 0 without a fault", ext(false, -160, 1ULL << 63), 0.0f, false},
      {"-2^-160 becomes -0", ext(true, -160, 1ULL << 63), -0.0f, false},
      {"2^-140 is a subnormal", ext(false, -140, 1ULL << 63), 0x1p-140f, false},
  };
  for (const Case& c : cases) {
    Arithmetic arithmetic = throwingArithmetic();
    const Single stored = arithmetic.store(Real::extended(c.value));
    EXPECT_EQ(arithmetic.pending().has_value(), c.overflows) << c.name;
    EXPECT_EQ(numeric::bitsOf(stored.value()), numeric::bitsOf(c.stored)) << c.name;
  }
}

TEST(ArithmeticTest, FirstPendingErrorWinsAndCheckReportsItWithItsPosition) {
  Arithmetic arithmetic = throwingArithmetic();
  arithmetic.check(100);  // nothing pending: nothing happens
  const Single zero(0.0f);
  arithmetic.store(Real(1) / zero);
  arithmetic.store(numeric::squareRoot(Single(-4.0f)));
  try {
    arithmetic.check(1164);
    FAIL() << "no report";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.error, ErrorNumber::DivisionByZero);
    EXPECT_EQ(stop.position, 1164);
  }
}

TEST(ArithmeticTest, ComparisonsAreExactAndNegativeZeroIsZero) {
  EXPECT_TRUE(Single(-0.0f).isZero());
  EXPECT_TRUE(Single(-0.0f) == Single(0.0f));
  EXPECT_FALSE(Single(FLT_TRUE_MIN).isZero());
}

}  // namespace
