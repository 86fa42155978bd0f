// SPDX-License-Identifier: MIT
#pragma once
// How many equal parts of a package a position needs to take its power, and what each
// resistor takes when the load is pulled while the source keeps driving.

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pads/network.h"

namespace pads {

// A position whose dissipation more than kMostEqualParts parts cannot take.
class TooManyParts : public std::runtime_error {
 public:
  TooManyParts(std::string resistor, double dissipation, double perPart);
  const std::string& resistor() const { return resistor_; }
  double dissipation() const { return dissipation_; }  // W the position dissipates
  double perPart() const { return perPart_; }          // W each part may take, derate applied

 private:
  std::string resistor_;
  double dissipation_;
  double perPart_;
};

// The fewest equal parts that share `dissipation` W so that each takes at most `perPart` W
// (the derated rating over the derate factor): 0.5 W at 0.125 W a part needs 4, at 0.12 W 5,
// and no dissipation needs 1. A need above the allowance by only a rounding error still fits
// it. Past kMostEqualParts (4.06 W at 0.125 W a part), kMostEqualParts + 1; with nothing
// allowed, the same.
int partsToShare(double dissipation, double perPart);

// Each resistor's dissipation (W, in the network's order) with the output open and with it
// shorted, from a source of `availablePower` behind `impedanceIn` that keeps driving: the load
// pulled, or its cable shorted, while transmitting. Of a splitter, the first output faults and
// the others stay loaded with `impedanceIn`, its impedance at every port.
struct FaultDissipations {
  std::vector<double> outputOpen;
  std::vector<double> outputShorted;
};
FaultDissipations faultDissipations(const Network& network, std::span<const double> values,
                                    double impedanceIn, double availablePower);

}  // namespace pads
