// SPDX-License-Identifier: MIT
#pragma once
// The shortest digits found without the C++ library's shortest conversion, by rounding with
// printf and reading back with strtod: what a build whose library has no std::to_chars for a
// double uses, held by a test to the digits of the library's conversion where it has one.

#include "design/shortest_decimal.h"

namespace design::detail {

DecimalDigits searchedShortestDigits(double value);

}  // namespace design::detail
