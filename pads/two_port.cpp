// SPDX-License-Identifier: MIT
#include "pads/two_port.h"

#include <cmath>
#include <limits>

#include "pads/circuit.h"
#include "pads/portable_math.h"

namespace pads {

namespace {

constexpr double kPerfectMatch = 1e-12;

}  // namespace

double TwoPort::loss() const {
  // + 0.0: a through line loses 0 dB, not -0.
  return -20 * decimalLog(s21) + 0.0;
}

TwoPort measureTwoPort(const Network& network, std::span<const double> values, double impedance) {
  // With 1 W available from the source, the load's power is |S21|²; a resistive ladder does not
  // invert, so S21 is the positive root.
  const Measurement m = measure(network, values, impedance, impedance, 1);
  // A reflection below 10^-12 is a perfect match, as a single pad's: the exact values reach
  // it to within double rounding.
  const auto reflection = [impedance](double z) {
    if (std::isinf(z)) return 1.0;
    const double r = (z - impedance) / (z + impedance);
    return std::fabs(r) < kPerfectMatch ? 0.0 : r;
  };
  return {.s11 = reflection(m.inputImpedance),
          .s21 = std::sqrt(m.operation.powerOut()),
          .s22 = reflection(m.outputImpedance)};
}

TwoPort cascade(const TwoPort& first, const TwoPort& second) {
  // The wave bouncing between first's output and second's input sums to 1 / (1 - S22 S11').
  const double bounce = 1 / (1 - first.s22 * second.s11);
  return {.s11 = first.s11 + first.s21 * first.s21 * second.s11 * bounce,
          .s21 = first.s21 * second.s21 * bounce,
          .s22 = second.s22 + second.s21 * second.s21 * first.s22 * bounce};
}

double returnLossOf(double reflection) {
  if (reflection == 0) return std::numeric_limits<double>::infinity();
  return -20 * decimalLog(std::fabs(reflection));
}

}  // namespace pads
