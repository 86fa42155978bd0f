// SPDX-License-Identifier: MIT
#include "numeric/arithmetic.h"

#include <cfloat>
#include <cmath>

#include "numeric/elementary.h"

namespace numeric {

namespace {

// The first fault in evaluation order: the left operand's, then the right one's.
std::optional<ErrorNumber> firstFault(const Real& a, const Real& b) {
  return a.fault() ? a.fault() : b.fault();
}

}  // namespace

// A faulted operand is still computed with; the sum carries the left operand's fault first, so 1/0
// + ln(-1) reports 11, not 5.
Real operator+(Real a, Real b) {
  return Real(a.value_ + b.value_, firstFault(a, b));
}
Real operator-(Real a, Real b) {
  return Real(a.value_ - b.value_, firstFault(a, b));
}
Real operator*(Real a, Real b) {
  return Real(a.value_ * b.value_, firstFault(a, b));
}
Real operator-(Real a) {
  return Real(-a.value_, a.fault_);
}

Real operator/(Real a, Real b) {
  const auto earlier = firstFault(a, b);
  // A faulted operand can itself hold zero, so the earlier fault must win: 1 / naturalLog(-1)
  // stays 5 instead of turning into 11.
  if (b.value_.isZero()) return Real(Extended{}, earlier ? earlier : ErrorNumber::DivisionByZero);
  return Real(a.value_ / b.value_, earlier);
}

Real naturalLog(Real x) {
  if (x.fault()) return x;
  if (!(x.value() > Extended{})) return Real::faulted(ErrorNumber::InvalidArgument);
  return Real::extended(naturalLogarithm(x.value()));
}

Real raisePower(Real base, Real exponent) {
  if (base.fault() || exponent.fault()) {
    return Real::faulted(base.fault() ? *base.fault() : *exponent.fault());
  }
  // Tested before the base, so 0 or a negative base to the power 0 gives 1 and no fault.
  if (exponent.value().isZero()) return Real(1);
  // The power is worked out through the base's logarithm, so even (-2)^2 faults with 5.
  if (!(base.value() > Extended{})) return Real::faulted(ErrorNumber::InvalidArgument);
  // 2 to the +-2048 is where the power leaves the range that the arithmetic supports.
  const Power result = power(base.value(), exponent.value());
  // Tiny results fault too: 10^-617 is about 2^-2049.6 and gives 6, not zero.
  if (result.outOfRange) return Real::faulted(ErrorNumber::Overflow);
  return Real::extended(result.value);
}

Real squareRoot(Real x) {
  if (x.fault()) return x;
  if (x.value() < Extended{}) return Real::faulted(ErrorNumber::InvalidArgument);
  return Real::extended(numeric::squareRoot(x.value()));  // sqrt(-0) is -0
}

Rounded roundToSingle(Extended x) {
  if (x.isNotANumber()) return {Single(0.0f), ErrorNumber::InvalidArgument};
  const float rounded = x.toFloat();  // one rounding, to nearest, ties to even
  if (std::isinf(rounded)) {
    // The sign is kept: -1E+39 becomes -FLT_MAX with fault 6.
    return {Single(std::copysign(FLT_MAX, rounded)), ErrorNumber::Overflow};
  }
  return {Single(rounded), std::nullopt};
}

Single Arithmetic::store(Real x) {
  // Recorded ahead of the rounding's own fault, because the slot keeps the first; a value is still
  // returned and the formula runs on to its check.
  if (x.fault()) record(*x.fault());
  const Rounded rounded = roundToSingle(x.value());
  if (rounded.fault) record(*rounded.fault);
  return rounded.value;
}

void Arithmetic::record(ErrorNumber error) {
  if (!pending_) pending_ = error;
}

void Arithmetic::check(ProgramPosition position) {
  // The slot stays filled if the handler returns, so later checks report the same error until
  // clear() is called.
  if (pending_) onError_(*pending_, position);
}

}  // namespace numeric
