// SPDX-License-Identifier: MIT
#pragma once
// What parts of a tolerance do to a step attenuator over every setting: the worst over every
// corner of its parts when they are few, or over a Monte Carlo of trials from a fixed seed,
// each part drawn evenly between its value times (1 - tolerance) and (1 + tolerance).

#include <cstdint>
#include <span>
#include <vector>

#include "pads/network.h"
#include "pads/standard_parts.h"
#include "pads/step_bank.h"

namespace pads {

// Banks of at most this many parts have every corner measured: 2^12 corners.
inline constexpr int kMostBankCornerParts = 12;

// `sections` holds each section's values, one a choice of the network.
StepTolerance bankTolerance(const Network& network,
                            std::span<const std::vector<PartChoice>> sections,
                            std::span<const double> sectionLosses, double impedance, double percent,
                            int trials, std::uint64_t seed);

}  // namespace pads
