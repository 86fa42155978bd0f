// SPDX-License-Identifier: MIT
#pragma once
// The exact resistor values of each network from its design formulas, in double precision.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "pads/network.h"

namespace pads {

// A loss this close to the minimum (dB) is the minimum: the pad degenerates into an L, with a
// wire for one resistor of a T and no resistor for one of a PI, instead of a rounding error's
// tiny negative or enormous value.
inline constexpr double kMinimumLossTolerance = 1e-9;

// The least loss that matches the two impedances, 20 log10(sqrt(r) + sqrt(r - 1)) dB with r
// the higher impedance over the lower; 0 for equal impedances. 50 and 75 ohms: 5.719 dB.
double minimumLoss(double impedanceIn, double impedanceOut);

// The least loss and the term of the T and PI formulas that comes of it alone, which every
// design between the same two impedances shares: a table works them out once.
struct LeastLoss {
  double decibels;  // as minimumLoss
  double rise;      // 10^(decibels / 20) - 1
};
LeastLoss leastLoss(double impedanceIn, double impedanceOut);

// The loss of a splitter of `ways` outputs from its input to each output, 20 log10(ways):
// 6.021 dB for two, 12.041 dB for four.
double splitterLoss(int ways = kFewestWays);

// Values one a choice of a network, held in place: a design takes them without allocating.
struct ChoiceValues {
  static constexpr std::size_t kRoom = 4;  // the most choices of a network: the bridged T's
  std::array<double, kRoom> values{};
  std::size_t count = 0;

  std::span<const double> span() const { return {values.data(), count}; }
};

// The network's values, one a choice (see makeNetwork), for `lossDb` between the impedances;
// 0 is a wire and infinity no resistor. The loss is at least the minimum (and above 0 between
// equal impedances); the minimum-loss pad and the splitter have a loss of their own and take
// none. Bridged T and splitter are for equal impedances.
// A splitter's arms are all Z (ways - 1) / (ways + 1): Z / 3 for two ways.
std::vector<double> exactValues(NetworkKind kind, double impedanceIn, double impedanceOut,
                                double lossDb, int ways = kFewestWays);
// The same with the least loss between the impedances given.
std::vector<double> exactValues(NetworkKind kind, double impedanceIn, double impedanceOut,
                                double lossDb, const LeastLoss& least, int ways = kFewestWays);
// The same values, held in place.
ChoiceValues exactChoiceValues(NetworkKind kind, double impedanceIn, double impedanceOut,
                               double lossDb, const LeastLoss& least, int ways = kFewestWays);

}  // namespace pads
