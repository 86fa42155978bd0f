// SPDX-License-Identifier: MIT
#pragma once
// A resistive two-port as a network analyser sees it: its scattering parameters with both
// ports referred to one impedance. Being resistive and reciprocal, the parameters are real and
// S12 is S21. Cascades of sections are worked out on these, each switched-out section a
// through line.

#include <span>

#include "pads/network.h"

namespace pads {

struct TwoPort {
  double s11;  // the input's reflection, with the output loaded
  double s21;  // the transmission either way
  double s22;  // the output's reflection, with the source at the input

  // The loss of the transmission, -20 log10 S21 (dB).
  double loss() const;
};

// A through line: no reflection, full transmission.
inline constexpr TwoPort kThrough{.s11 = 0, .s21 = 1, .s22 = 0};

// The two-port of the network (its input and first output) between `impedance` at both ports,
// measured by the nodal solver.
TwoPort measureTwoPort(const Network& network, std::span<const double> values, double impedance);

// `first` followed by `second`: the star product of their scattering matrices, both referred
// to one impedance.
TwoPort cascade(const TwoPort& first, const TwoPort& second);

// The return loss (dB) of a reflection: -20 log10 |Γ|, infinite for a perfect match.
double returnLossOf(double reflection);

}  // namespace pads
