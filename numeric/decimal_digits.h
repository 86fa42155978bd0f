// SPDX-License-Identifier: MIT
#pragma once
// The decimal digits that a single shows: its exact value rounded to 16 significant digits,
// ties to even.

#include <string>

namespace numeric {

// value = 0.d1d2d3... x 10^point. 52.5 is {"525", 2}; 0.05, held as 0.0500000007..., is
// {"5000000074505806", -1}.
struct DecimalDigits {
  bool negative = false;  // -0 is not negative
  std::string digits;     // no leading and no trailing zeros; empty for zero
  int point = 0;          // digits in front of the point; negative for leading zeros
};

inline constexpr int kSignificantDigits = 16;

// For a finite value. Through std::to_chars where the C++ library converts floating point
// (it rounds the exact binary value, not a shorter decimal that reads back the same);
// elsewhere (WebAssembly's library) through exactShownDigits, which gives the same digits.
DecimalDigits shownDigits(float value);

// The same digits from the exact decimal of the single worked out in a big number of its own;
// the long numeric check holds std::to_chars to it.
DecimalDigits exactShownDigits(float value);

}  // namespace numeric
