// SPDX-License-Identifier: MIT
#pragma once
// What parts of a tolerance do to a pad: the loss and the match at every corner, each part at
// its value times (1 - tolerance) or (1 + tolerance).

#include <optional>
#include <span>

#include "pads/network.h"
#include "pads/standard_parts.h"

namespace pads {

// Parts whose corners are all measured: 2^10 corners, enough for an H of two parts a position.
inline constexpr int kMostToleranceParts = 10;

struct ToleranceFigures {
  double percent;
  double lossMin;  // dB, the lowest loss of any corner
  double lossMax;  // dB
  // dB, the lowest return loss of any corner at the input and at the output; absent where
  // every corner matches perfectly (a tolerance of 0).
  std::optional<double> returnLossInMin;
  std::optional<double> returnLossOutMin;
};

// The parts of `values` (one a choice; a wire and an absent resistor are no part), each
// resistor of the network its own parts, counted as the corners see them.
int tolerancePartCount(const Network& network, std::span<const PartChoice> values);

// Over every corner of parts of ±percent. At most kMostToleranceParts parts; more is a
// std::length_error.
ToleranceFigures toleranceCorners(const Network& network, std::span<const PartChoice> values,
                                  double impedanceIn, double impedanceOut, double percent);

}  // namespace pads
