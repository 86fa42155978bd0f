// SPDX-License-Identifier: MIT
#pragma once
// The reference of the numeric model: the x87 long double of x86-64 with the C library's
// logl, log2l and powl. The long checks hold the extended type to it.

#include <cfloat>
#include <optional>

#include "checks/formula_cases.h"
#include "numeric/arithmetic.h"
#include "numeric/extended.h"

static_assert(LDBL_MANT_DIG == 64, "the reference is the 80-bit x87 long double of x86-64");

namespace checks {

// The same bits in the two types: both are the 80-bit extended format.
long double toLongDouble(numeric::Extended x);
numeric::Extended fromLongDouble(long double x);

// A formula value with the first fault of the operations that produced it.
struct ReferenceReal {
  long double value = 0.0L;
  std::optional<numeric::ErrorNumber> fault;
};

ReferenceReal referenceDivide(ReferenceReal a, ReferenceReal b);
ReferenceReal referenceLog(ReferenceReal x);
ReferenceReal referencePower(ReferenceReal base, ReferenceReal exponent);
ReferenceReal referenceRoot(ReferenceReal x);

// The calculation of runEquations on the reference arithmetic.
FormulaOutcome runReferenceEquations(const FormulaInputs& in);

}  // namespace checks
