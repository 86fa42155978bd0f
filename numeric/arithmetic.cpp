// SPDX-License-Identifier: MIT
#include "numeric/arithmetic.h"

#include <cmath>

namespace numeric {

namespace {

// The first fault in evaluation order: the left operand's, then the right one's.
std::optional<ErrorNumber> firstFault(const Real& a, const Real& b) {
  return a.fault() ? a.fault() : b.fault();
}

// 2 to the +-2048 is where the power leaves the range that the arithmetic supports.
constexpr long double kLargestPowerOfTwo = 2048.0L;

}  // namespace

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
  if (b.value_ == 0.0L) return Real(0.0L, earlier ? earlier : ErrorNumber::DivisionByZero);
  return Real(a.value_ / b.value_, earlier);
}

Real naturalLog(Real x) {
  if (x.fault()) return x;
  if (!(x.value() > 0.0L)) return Real::faulted(ErrorNumber::InvalidArgument);
  return Real::extended(std::log(x.value()));
}

Real raisePower(Real base, Real exponent) {
  if (base.fault() || exponent.fault()) {
    return Real::faulted(base.fault() ? *base.fault() : *exponent.fault());
  }
  if (exponent.value() == 0.0L) return Real(1);
  if (!(base.value() > 0.0L)) return Real::faulted(ErrorNumber::InvalidArgument);
  const long double powerOfTwo = exponent.value() * std::log2(base.value());
  if (std::fabs(powerOfTwo) >= kLargestPowerOfTwo) return Real::faulted(ErrorNumber::Overflow);
  return Real::extended(std::pow(base.value(), exponent.value()));
}

Real squareRoot(Real x) {
  if (x.fault()) return x;
  if (x.value() < 0.0L) return Real::faulted(ErrorNumber::InvalidArgument);
  return Real::extended(std::sqrt(x.value()));  // sqrt(-0) is -0
}

Rounded roundToSingle(long double x) {
  if (std::isnan(x)) return {Single(0.0f), ErrorNumber::InvalidArgument};
  const float rounded = static_cast<float>(x);  // one rounding, to nearest, ties to even
  if (std::isinf(rounded)) {
    return {Single(std::copysign(FLT_MAX, rounded)), ErrorNumber::Overflow};
  }
  return {Single(rounded), std::nullopt};
}

Single Arithmetic::store(Real x) {
  if (x.fault()) record(*x.fault());
  const Rounded rounded = roundToSingle(x.value());
  if (rounded.fault) record(*rounded.fault);
  return rounded.value;
}

void Arithmetic::record(ErrorNumber error) {
  if (!pending_) pending_ = error;
}

void Arithmetic::check(ProgramPosition position) {
  if (pending_) onError_(*pending_, position);
}

}  // namespace numeric
