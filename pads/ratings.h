// SPDX-License-Identifier: MIT
#pragma once
// Which power rating of resistor to buy for a dissipation.

#include <optional>

namespace pads {

// The smallest of the ratings resistors are sold in (1/16 W to 1 kW) that is at least `derate`
// times `dissipation` (W); none above 1 kW. 0.3 W with a derating of 2 needs 1 W; exactly
// 0.25 W needs 0.5 W.
std::optional<double> ratingFor(double dissipation, double derate);

}  // namespace pads
