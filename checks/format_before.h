// SPDX-License-Identifier: MIT
#pragma once
// formatNumber and formatUsingItem as they were written before std::to_chars did the decimal
// digits, kept as the reference of the long check.

#include <string>

#include "numeric/number_format.h"

namespace checks::before {

std::string formatNumber(float value);
std::string formatUsingItem(numeric::UsingTemplate& state, float value);

}  // namespace checks::before
