// SPDX-License-Identifier: MIT
#include "pads/tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "pads/circuit.h"
#include "pads/portable_math.h"
#include "pads/wires.h"

namespace pads {

namespace {

std::optional<double> returnLossOf(double reflection) {
  if (reflection == 0) return std::nullopt;
  return -20 * decimalLog(reflection);
}

}  // namespace

int tolerancePartCount(const Network& network, std::span<const PartChoice> values) {
  int count = 0;
  for (const Resistor& r : network.resistors) {
    const PartChoice& v = values[r.choice];
    if (isPart(v.value)) count += v.cornerPartCount();
  }
  return count;
}

ToleranceFigures toleranceCorners(const Network& network, std::span<const PartChoice> values,
                                  double impedanceIn, double impedanceOut, double percent) {
  const int partCount = tolerancePartCount(network, values);
  if (partCount > kMostToleranceParts) {
    throw std::length_error("more parts than the tolerance corners cover");
  }
  // A balanced arm's two legs carry one current and act as one resistor of their sum, which is
  // how a balanced network is measured: each of its choices takes the mean of its legs' corner
  // values. Every other network has each resistor measured as its own value (the splitter's
  // two output arms are one choice but two parts in two places).
  const bool balanced = networkProperties(network.kind).unbalancedTwin.has_value();
  // Where each resistor is its own choice already (every network but the splitter), the
  // network serves as it is.
  bool ownChoices = network.choiceCount == static_cast<int>(network.resistors.size());
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    ownChoices = ownChoices && network.resistors[i].choice == static_cast<int>(i);
  }
  std::optional<Network> renumbered;
  if (!balanced && !ownChoices) {
    renumbered = network;
    for (std::size_t i = 0; i < renumbered->resistors.size(); ++i) {
      renumbered->resistors[i].choice = static_cast<int>(i);
    }
    renumbered->choiceCount = static_cast<int>(renumbered->resistors.size());
  }
  const Network& separate = renumbered ? *renumbered : network;
  std::vector<int> legs(network.choiceCount, 0);
  for (const Resistor& r : network.resistors) ++legs[r.choice];
  std::vector<double> measured(balanced ? separate.choiceCount : 0);  // a balanced one's

  const double low = 1 - percent / 100;
  const double high = 1 + percent / 100;
  // Each resistor's values at the corners, worked out once: with one part its value at each
  // edge, with two at each of the four pairs of edges, indexed by its parts' bits of the mask.
  struct CornerValues {
    std::array<double, 4> values;
    int firstBit;   // of the mask, its first part's
    unsigned bits;  // the mask of its parts' bits, from firstBit; 0 for no part
  };
  std::vector<CornerValues> cornerValues(network.resistors.size());
  int bit = 0;
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const PartChoice& v = values[network.resistors[i].choice];
    CornerValues& c = cornerValues[i];
    c.firstBit = bit;
    if (!isPart(v.value)) {
      c.values.fill(v.value);
      c.bits = 0;
      continue;
    }
    const int parts = v.cornerPartCount();
    c.bits = (1u << parts) - 1;
    for (unsigned edges = 0; edges <= c.bits; ++edges) {
      std::array<double, 2> factors{1, 1};
      for (int p = 0; p < parts; ++p) factors[p] = (edges >> p) & 1u ? high : low;
      c.values[edges] = valueWithFactors(v, factors);
    }
    bit += parts;
  }
  // The loss, -10 log10 of the power into the load for 1 W available, falls as that power
  // rises: its logarithm is taken once, of the extremes.
  double leastPowerOut = std::numeric_limits<double>::infinity();
  double mostPowerOut = 0;
  double worstIn = 0;
  double worstOut = 0;
  std::vector<double> corner(separate.resistors.size());
  std::optional<PortSolver> solver;
  // Bit k of the mask puts the k-th part at its high edge.
  for (unsigned mask = 0; mask < (1u << partCount); ++mask) {
    for (std::size_t i = 0; i < network.resistors.size(); ++i) {
      const CornerValues& c = cornerValues[i];
      corner[i] = c.values[(mask >> c.firstBit) & c.bits];
    }
    std::span<const double> measuring = corner;
    if (balanced) {
      std::fill(measured.begin(), measured.end(), 0.0);
      for (std::size_t i = 0; i < network.resistors.size(); ++i) {
        const int c = network.resistors[i].choice;
        measured[c] += corner[i] / legs[c];
      }
      measuring = measured;
    }
    // Every corner has the wires and the absent resistors of the first.
    if (!solver) solver.emplace(separate, measuring, impedanceIn, impedanceOut);
    solver->load(measuring);
    const PortFigures ports = solver->figures();
    leastPowerOut = std::min(leastPowerOut, ports.powerOut);
    mostPowerOut = std::max(mostPowerOut, ports.powerOut);
    worstIn = std::max(worstIn, reflectionCoefficient(ports.inputImpedance, impedanceIn));
    worstOut = std::max(worstOut, reflectionCoefficient(ports.outputImpedance, impedanceOut));
  }
  // A symmetric pad's worst corners at its two ports are mostly mirrors of each other, with
  // the very same reflection: its return loss is then worked out once.
  const std::optional<double> returnLossIn = returnLossOf(worstIn);
  return {percent, -10 * decimalLog(mostPowerOut), -10 * decimalLog(leastPowerOut), returnLossIn,
          worstOut == worstIn ? returnLossIn : returnLossOf(worstOut)};
}

}  // namespace pads
