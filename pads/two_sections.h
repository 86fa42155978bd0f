// SPDX-License-Identifier: MIT
#pragma once
// A pad of high loss keeps it flat to a much higher frequency as two sections of half the
// loss each: the capacitance across one large series resistor bypasses it long before the
// parts of two smaller ones do.

#include <optional>

#include "pads/frequency_response.h"
#include "pads/pad_design.h"

namespace pads {

// A section keeps its loss flat at least this many times as far up for two to be worth it.
inline constexpr double kFlatterEnough = 1.5;

// The two sections of `design` (see TwoSections) when they keep the loss flat at least
// kFlatterEnough times as far up as the one pad of `response`, or over the whole sweep where
// it does not; none for a network of its own loss (L, splitter), for half a loss below the
// minimum, or when the one pad is flat over the whole sweep.
std::optional<TwoSections> flatterAsTwoSections(const PadDesign& design,
                                                const FrequencyResponse& response,
                                                const Parasitics& parasitics,
                                                const FrequencyRequest& asked);

}  // namespace pads
