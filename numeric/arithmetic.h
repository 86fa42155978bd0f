// SPDX-License-Identifier: MIT
#pragma once
// The numeric model under every formula. Stored values are single precision (`Single`);
// a formula is evaluated in extended precision (`Real`, 64-bit significand) and rounded to
// single only when it is stored. Division, root, logarithm and store are the operations that
// can fault; a fault travels with the value it spoilt until the store puts it in the
// pending-error slot, and the check point after the formula acts on it.
//
//   result.impedanceRatio = arithmetic.store(in.impedanceIn / in.impedanceOut);
//   arithmetic.check(1164);

#include <functional>
#include <optional>
#include <utility>

#include "numeric/extended.h"

namespace numeric {

enum class ErrorNumber : int {
  InvalidArgument = 5,
  Overflow = 6,
  DivisionByZero = 11,
};

// The fixed number of the point in the program at which a pending error is looked at.
using ProgramPosition = int;

class Real;

// A stored value: IEEE 754 single precision. It has no arithmetic of its own; its operators
// are those of Real, so that every formula runs in extended precision.
class Single {
 public:
  constexpr Single() = default;
  constexpr explicit Single(float value) : value_(value) {}
  constexpr float value() const { return value_; }
  // Exact; negative zero counts as zero.
  constexpr bool isZero() const { return value_ == 0.0f; }
  friend constexpr bool operator==(Single a, Single b) { return a.value_ == b.value_; }

 private:
  float value_ = 0.0f;
};

// A value inside a formula, with the first fault of the operations that produced it.
class Real {
 public:
  Real(Single value) : value_(Extended::fromFloat(value.value())) {}  // NOLINT: stored values
  Real(int value) : value_(Extended::fromInteger(value)) {}  // NOLINT: the constants 1, 2, 10
  // A double constant enters at full double precision: 0.1 is 0x3FB999999999999A.
  Real(double value) : value_(Extended::fromDouble(value)) {}  // NOLINT
  static Real extended(Extended value) { return Real(value, std::nullopt); }
  static Real faulted(ErrorNumber error) { return Real(Extended{}, error); }

  Extended value() const { return value_; }
  std::optional<ErrorNumber> fault() const { return fault_; }

 private:
  Real(Extended value, std::optional<ErrorNumber> fault) : value_(value), fault_(fault) {}
  Extended value_;
  std::optional<ErrorNumber> fault_;

  friend Real operator+(Real a, Real b);
  friend Real operator-(Real a, Real b);
  friend Real operator*(Real a, Real b);
  friend Real operator/(Real a, Real b);
  friend Real operator-(Real a);
};

// Declared at namespace scope, so that they apply to two Singles as well.
Real operator+(Real a, Real b);
Real operator-(Real a, Real b);
Real operator*(Real a, Real b);
// Faults with 11 for any zero divisor, 0 / 0 included.
Real operator/(Real a, Real b);
Real operator-(Real a);

// ln x; faults with 5 for x <= 0.
Real naturalLog(Real x);
// base raised to exponent; exactly 1 for exponent 0. Faults with 6 when the result leaves
// the range of about 2 to the +-2048 (attenuations of about 6165 dB and more).
Real raisePower(Real base, Real exponent);
// IEEE square root; faults with 5 for x < 0 (negative zero gives negative zero).
Real squareRoot(Real x);

// Rounds `x` to single precision, to nearest with ties to even: what a store does. The
// second member is the fault of the store: 6 when the magnitude is above 3.4028235E+38.
struct Rounded {
  Single value;
  std::optional<ErrorNumber> fault;
};
Rounded roundToSingle(Extended x);

// The pending-error slot and the check points. The first fault wins; `onError` is what a
// check point does with a pending error (in the program: the error report and the end).
class Arithmetic {
 public:
  using ErrorHandler = std::function<void(ErrorNumber, ProgramPosition)>;
  explicit Arithmetic(ErrorHandler onError) : onError_(std::move(onError)) {}

  // Rounds to single; the fault the value carries, or an overflow of the store, is recorded.
  Single store(Real x);
  // Records `error` unless an earlier one is pending.
  void record(ErrorNumber error);
  // Nothing when no error is pending; otherwise `onError` with the pending number.
  void check(ProgramPosition position);

  std::optional<ErrorNumber> pending() const { return pending_; }
  void clear() { pending_.reset(); }

 private:
  ErrorHandler onError_;
  std::optional<ErrorNumber> pending_;
};

}  // namespace numeric
