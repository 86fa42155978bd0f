// SPDX-License-Identifier: MIT
#include "pads/two_port.h"

#include <cmath>
#include <limits>

#include "pads/circuit.h"
#include "pads/portable_math.h"

namespace pads {

double TwoPort::loss() const {
  return -20 * decimalLog(s21);
}

TwoPort measureTwoPort(const Network& network, std::span<const double> values, double impedance) {
  // With 1 W available from the source, the load's power is |S21|²; a resistive ladder does not
  // invert, so S21 is the positive root.
  const Measurement m = measure(network, values, impedance, impedance, 1);
  const auto reflection = [impedance](double z) {
    return std::isinf(z) ? 1.0 : (z - impedance) / (z + impedance);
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
