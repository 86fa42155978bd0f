// SPDX-License-Identifier: MIT
#pragma once
// The logarithm and the power of the extended format, in integer arithmetic: each is
// computed to about 120 bits and rounded once, so that it is correct to the last bit of the
// format but in the rarest of cases, and the same on every machine.

#include "numeric/extended.h"

namespace numeric {

// ln x for a finite x > 0 (0 for x = 1).
Extended naturalLogarithm(Extended x);

// base raised to exponent, for a finite base > 0 and a finite exponent, as 2 to the power of
// exponent * log2 base. `exponentOfTwo` is that product, formed as the format would form it
// (log2 base rounded, then the product rounded); when its magnitude is 2048 or more the
// power is not computed and `value` is 0.
struct Power {
  Extended value;
  Extended exponentOfTwo;
  bool outOfRange = false;
};
Power power(Extended base, Extended exponent);

}  // namespace numeric
