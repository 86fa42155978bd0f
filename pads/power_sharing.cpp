// SPDX-License-Identifier: MIT
#include "pads/power_sharing.h"

#include <cmath>
#include <utility>

#include "pads/circuit.h"
#include "pads/standard_parts.h"

namespace pads {

namespace {

// A need that exceeds the allowance by only a rounding error still fits it.
constexpr double kTolerance = 1e-9;

// Loads that stand for an open and a shorted output: beside any pad's resistances the one
// takes no current and the other no voltage to within 10^-10 of the figures, while the
// double-double solve keeps its digits.
constexpr double kOpenLoad = 1e12;   // ohms
constexpr double kShortLoad = 1e-9;  // ohms

std::string tooManyMessage(const std::string& resistor, double dissipation, double perPart) {
  return resistor + " dissipates " + std::to_string(dissipation) + " W, more than " +
         std::to_string(kMostEqualParts) + " parts of " + std::to_string(perPart) + " W take";
}

}  // namespace

TooManyParts::TooManyParts(std::string resistor, double dissipation, double perPart)
    : std::runtime_error(tooManyMessage(resistor, dissipation, perPart)),
      resistor_(std::move(resistor)),
      dissipation_(dissipation),
      perPart_(perPart) {}

int partsToShare(double dissipation, double perPart) {
  if (!(dissipation > 0)) return 1;
  if (!(perPart > 0)) return kMostEqualParts + 1;
  for (int count = 1; count <= kMostEqualParts; ++count) {
    if (dissipation / count <= perPart * (1 + kTolerance)) return count;
  }
  return kMostEqualParts + 1;
}

FaultDissipations faultDissipations(const Network& network, std::span<const double> values,
                                    double impedanceIn, double availablePower) {
  // What the stand-in loads leave in a resistor that a true open or short leaves nothing:
  // 10^-23 of the power in the shunt across a shorted output.
  constexpr double kNothing = 1e-12;
  FaultDissipations result;
  if (network.outputs.size() == 1) {
    result = {drive(network, values, impedanceIn, kOpenLoad, availablePower).resistorPowers,
              drive(network, values, impedanceIn, kShortLoad, availablePower).resistorPowers};
  } else {
    // Of several outputs the first one faults and the others stay loaded: its load joined
    // from the reference to itself is none, and a wire across it a short.
    const Port first = network.outputs.front();
    Network open = network;
    open.outputs.front() = {first.negative, first.negative};
    Network shorted = network;
    shorted.resistors.push_back({"short", first.positive, first.negative, network.choiceCount});
    ++shorted.choiceCount;
    std::vector<double> withWire(values.begin(), values.end());
    withWire.push_back(0);
    result = {drive(open, values, impedanceIn, impedanceIn, availablePower).resistorPowers,
              drive(shorted, withWire, impedanceIn, impedanceIn, availablePower).resistorPowers};
    result.outputShorted.pop_back();
  }
  for (std::vector<double>* powers : {&result.outputOpen, &result.outputShorted}) {
    for (double& watts : *powers) {
      if (watts < kNothing * availablePower) watts = 0;
    }
  }
  return result;
}

}  // namespace pads
