// SPDX-License-Identifier: MIT
// The numeric model: extended evaluation, single-precision stores, the faults and the slot.
#include "numeric/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

using numeric::Arithmetic;
using numeric::ErrorNumber;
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
  EXPECT_TRUE(std::signbit(numeric::squareRoot(negativeZero).value()));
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
  EXPECT_EQ(numeric::raisePower(10, Real(0)).value(), 1.0L);
  EXPECT_EQ(numeric::raisePower(10, Real(Single(-0.0f)) * 0.1).value(), 1.0L);
  EXPECT_EQ(numeric::raisePower(10, Real(2)).value(), 100.0L);
}

TEST(ArithmeticTest, TheConstantPointOneIsTheDoubleValue) {
  const Real tenth = Real(Single(1.0f)) * 0.1;
  std::uint64_t bits = 0;
  const double asDouble = static_cast<double>(tenth.value());
  std::memcpy(&bits, &asDouble, sizeof bits);
  EXPECT_EQ(bits, 0x3FB999999999999AULL);
  EXPECT_NE(tenth.value(), 0.1L);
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
  struct Case {
    long double value;
    bool overflows;
  };
  const Case cases[] = {
      {3.4028235e38L, false},  {-3.4028235e38L, false},
      {3.40282356e38L, false},  // rounds down to the largest single
      {3.4028236e38L, true},   {-1e39L, true},
      {1e-46L, false},  // becomes 0 without a fault
      {1e-40L, false},  // a subnormal
  };
  for (const Case& c : cases) {
    Arithmetic arithmetic = throwingArithmetic();
    const Single stored = arithmetic.store(Real::extended(c.value));
    EXPECT_EQ(arithmetic.pending().has_value(), c.overflows) << static_cast<double>(c.value);
    EXPECT_TRUE(std::isfinite(stored.value()));
  }
  Arithmetic arithmetic = throwingArithmetic();
  EXPECT_EQ(arithmetic.store(Real::extended(-1e-46L)).value(), 0.0f);
  EXPECT_GT(arithmetic.store(Real::extended(1e-40L)).value(), 0.0f);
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
