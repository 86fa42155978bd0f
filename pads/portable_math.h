// SPDX-License-Identifier: MIT
#pragma once
// The logarithms and powers of the design engine, the same to the last bit on every machine:
// each is worked in double-double arithmetic (about 106 bits) from additions, products and
// quotients alone, then rounded once. A C library's own log10 or pow may differ from
// another's in the last bit, and the figures printed in full (JSON, CSV) would differ with it.

namespace pads {

// ln x; -inf for 0, NaN below 0, +inf for +inf.
double naturalLog(double x);
// log10 x, as naturalLog: decimalLog(1000) is 3.
double decimalLog(double x);
// e^x; 0 below about -745, +inf above about 709.8.
double exponential(double x);
// e^x - 1, exact to the last bit for the smallest x too: 1e-20 gives 1e-20.
double exponentialMinusOne(double x);
// e^x and e^x - 1, each the very double of the function above, from one reduction of x.
struct ExponentialPair {
  double exponential;
  double minusOne;
};
ExponentialPair exponentialAndMinusOne(double x);
// 10^x; exact for the whole powers 10^0 to 10^22, which doubles hold exactly.
double powerOfTen(double x);

// log10 x in double arithmetic alone, within a few ulps (0, infinity, NaN and the negative as
// decimalLog gives them): for ranking the many combinations of standard values, where a figure
// is compared and never printed. Its bits are the same on every machine, as a C library's log10
// need not be.
double quickDecimalLog(double x);

// Bounds of log10 x for a finite x > 0 from one division and a few products, 0.0016 apart
// at most and each a billionth past what rounding could reach: for telling that a figure is
// far from another without its logarithm. {-inf, +inf} for any other x.
struct DecimalLogBounds {
  double low, high;
};
DecimalLogBounds decimalLogBounds(double x);

}  // namespace pads
