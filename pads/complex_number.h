// SPDX-License-Identifier: MIT
#pragma once
// Complex numbers of the frequency response, each operation written out in IEEE double
// additions, products and one quotient, so that with contraction off every machine computes
// the same bits (a C library's complex division differs between x86-64, aarch64 and
// WebAssembly in how it scales).

namespace pads {

struct Complex {
  double re = 0;
  double im = 0;
};

inline Complex operator+(Complex a, Complex b) {
  return {a.re + b.re, a.im + b.im};
}
inline Complex operator-(Complex a, Complex b) {
  return {a.re - b.re, a.im - b.im};
}
inline Complex operator*(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Complex operator*(double a, Complex b) {
  return {a * b.re, a * b.im};
}
inline Complex& operator+=(Complex& a, Complex b) {
  return a = a + b;
}
inline Complex& operator-=(Complex& a, Complex b) {
  return a = a - b;
}
// |z|^2
inline double norm(Complex z) {
  return z.re * z.re + z.im * z.im;
}
// a / b, as (a times the conjugate of b) over |b|^2. The admittances and voltages of a pad
// lie far from the range where |b|^2 would overflow or underflow.
inline Complex operator/(Complex a, Complex b) {
  const double d = norm(b);
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

}  // namespace pads
