// SPDX-License-Identifier: MIT
#pragma once
// Double-double numbers: a value held as the unevaluated sum hi + lo of two doubles, about 106
// bits of significand. Built from IEEE double additions and products alone (Knuth's two-sum,
// Dekker's split, no fused multiply-add), so that with contraction off every machine computes
// the same bits: x86-64, aarch64 and WebAssembly alike, where long double means three things.

#include <cmath>

namespace pads {

struct Wide {
  double hi = 0;
  double lo = 0;  // at most half an ulp of hi

  Wide() = default;
  constexpr Wide(double high, double low) : hi(high), lo(low) {}
  // NOLINTNEXTLINE(google-explicit-constructor): a double is a Wide, as it is a long double
  constexpr Wide(double value) : hi(value) {}
  explicit operator double() const { return hi + lo; }
};

// The sum of a and b, exactly (Knuth's two-sum).
[[gnu::always_inline]] inline Wide twoSum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

// The same when |a| >= |b| (Dekker's fast two-sum).
[[gnu::always_inline]] inline Wide quickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// The product of a and b, exactly, by Dekker's split into 26-bit halves.
[[gnu::always_inline]] inline Wide twoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double p = a * b;
  const double ta = kSplitter * a;
  const double aHigh = ta - (ta - a);
  const double aLow = a - aHigh;
  const double tb = kSplitter * b;
  const double bHigh = tb - (tb - b);
  const double bLow = b - bHigh;
  return {p, ((aHigh * bHigh - p) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

[[gnu::always_inline]] inline Wide operator+(Wide a, Wide b) {
  Wide s = twoSum(a.hi, b.hi);
  const Wide t = twoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = quickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return quickTwoSum(s.hi, s.lo);
}

[[gnu::always_inline]] inline Wide operator-(Wide a) {
  return {-a.hi, -a.lo};
}

[[gnu::always_inline]] inline Wide operator-(Wide a, Wide b) {
  return a + -b;
}

[[gnu::always_inline]] inline Wide operator*(Wide a, Wide b) {
  Wide p = twoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quickTwoSum(p.hi, p.lo);
}

// Three quotient digits, each taken off the remainder in full.
[[gnu::always_inline]] inline Wide operator/(Wide a, Wide b) {
  const double q1 = a.hi / b.hi;
  Wide r = a - b * q1;
  const double q2 = r.hi / b.hi;
  r = r - b * q2;
  const double q3 = r.hi / b.hi;
  return quickTwoSum(q1, q2) + Wide{q3, 0};
}

inline Wide& operator+=(Wide& a, Wide b) {
  return a = a + b;
}
inline Wide& operator-=(Wide& a, Wide b) {
  return a = a - b;
}
inline Wide& operator*=(Wide& a, Wide b) {
  return a = a * b;
}

// The square root by one Newton step from the double's: s + (a - s^2) / 2s.
inline Wide sqrt(Wide a) {
  if (a.hi <= 0) return Wide{std::sqrt(a.hi), 0};
  const double s = std::sqrt(a.hi);
  return Wide{s, 0} + (a - twoProduct(s, s)) / Wide{2 * s, 0};
}

}  // namespace pads
