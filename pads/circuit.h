// SPDX-License-Identifier: MIT
#pragma once
// Nodal analysis of a network between a source and loads: the one way every figure of a pad
// is measured, whatever its kind and whatever its values.
//
// Values come one a choice of the network (a balanced arm's two halves share one). A value of
// 0 is a wire, which joins its two nodes; an infinite value is no resistor at all.

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "pads/network.h"
#include "pads/wide.h"
#include "pads/wires.h"

namespace pads {

// What the pad does when driven by a source of internal resistance impedanceIn whose available
// power (the most it can give, into a matched load) is `availablePower`, with every output
// loaded with impedanceOut.
struct Operation {
  double powerIn;                                    // W into the pad
  std::vector<double> loadPowers;                    // W into each output's load
  std::vector<double> resistorPowers;                // W in each resistor, in the network's order
  double powerOut() const { return loadPowers[0]; }  // W into the first output's load
  double loss() const;                               // dB, 10 log10(powerIn / powerOut)
};
Operation drive(const Network& network, std::span<const double> values, double impedanceIn,
                double impedanceOut, double availablePower);

// The scattering parameters at DC, each port referred to its own impedance as a network
// analyser refers it: the input to impedanceIn, the first output to impedanceOut, with every
// other output loaded with impedanceOut. Real, since the network is of resistors. A matched
// pad of 20 dB has S11 = S22 = 0 and S21 = S12 = 0.1.
struct Scattering {
  double s11, s21, s12, s22;
  double loss() const;  // dB, -20 log10 |S21|: the transducer loss, 19.883 dB for 68/270/68
};
Scattering scattering(const Network& network, std::span<const double> values, double impedanceIn,
                      double impedanceOut);

// What the scattering of every set of values between the same two impedances shares, in
// double-double: the ports' conductances, the source's current for 1 W available and the
// waves' scales. A table works them out once for all its designs.
class PortScales {
 public:
  PortScales(double impedanceIn, double impedanceOut);
  double impedanceIn() const { return impedanceIn_; }
  double impedanceOut() const { return impedanceOut_; }
  const Wide& conductanceIn() const { return conductanceIn_; }
  const Wide& conductanceOut() const { return conductanceOut_; }
  const Wide& sourceCurrent() const { return sourceCurrent_; }
  const Wide& rootOfBoth() const { return rootOfBoth_; }  // sqrt(Zin Zout)
  // The source's current times Zin and times sqrt(Zin Zout): S11's and S21's denominators.
  const Wide& currentTimesIn() const { return currentTimesIn_; }
  const Wide& currentTimesRoot() const { return currentTimesRoot_; }

 private:
  double impedanceIn_, impedanceOut_;
  Wide conductanceIn_, conductanceOut_, sourceCurrent_, rootOfBoth_;
  Wide currentTimesIn_, currentTimesRoot_;
};
// The same scattering as above, to the bit.
Scattering scattering(const Network& network, std::span<const double> values,
                      const PortScales& scales);

// The operation, both port impedances and the scattering parameters from one factoring of the
// circuit: the input's impedance as the source sees it, the output's from one ampere into the
// output beside its load.
struct Measurement {
  Operation operation;
  double inputImpedance;   // ohms, with the outputs loaded
  double outputImpedance;  // ohms, with the source's resistance at the input
  Scattering scattering;
};
Measurement measure(const Network& network, std::span<const double> values, double impedanceIn,
                    double impedanceOut, double availablePower);

// The powers and both port impedances (ohms) of the same circuit, for a source of 1 W
// available, in double precision and without allocating: for ranking the many combinations
// of standard values.
struct PortFigures {
  double powerIn;          // W into the pad
  double powerOut;         // W into the first output's load
  double inputImpedance;   // ohms, with the outputs loaded
  double outputImpedance;  // ohms, with the source's resistance at the input
  // dB, -20 log10 |S21| = -10 log10 powerOut, within a few ulps (see quickDecimalLog)
  double loss() const;
};
PortFigures measurePorts(const Network& network, std::span<const double> values, double impedanceIn,
                         double impedanceOut);

// The port figures of one network between two impedances for the many sets of values that
// share its wires and absent resistors (the combinations of standard values, the corners of
// their tolerances), as measurePorts gives them to the bit: the unknowns are worked out once,
// and each set is stamped, factored and solved without allocating. The input's figures come
// with load(); the output's impedance takes one more solve, which a search may do without.
class PortSolver {
 public:
  // `pattern`: any set of the values to come. The network must outlive the solver.
  PortSolver(const Network& network, std::span<const double> pattern, double impedanceIn,
             double impedanceOut);
  ~PortSolver();
  PortSolver(const PortSolver&) = delete;
  PortSolver& operator=(const PortSolver&) = delete;

  void load(std::span<const double> values);
  double powerIn() const { return inputVoltage_ * inputCurrent_; }  // W, for 1 W available
  double powerOut() const { return powerOut_; }                     // W
  double inputImpedance() const { return inputVoltage_ / inputCurrent_; }
  double loss() const;             // as PortFigures::loss
  double outputImpedance() const;  // ohms, with the source's resistance at the input
  PortFigures figures() const;

  class System;  // the nodal system, of as many unknowns as the network has
  // Room for any System, which the solver keeps in itself rather than on the heap: the largest,
  // of the most unknowns, holds a matrix of kMostNodes by kMostNodes doubles.
  struct alignas(double) SystemRoom : std::array<std::byte, 3328> {};

 private:
  const Network* network_;
  const Network* twin_ = nullptr;         // a balanced network's unbalanced twin, which is solved
  std::array<int, kMostNodes> halves_{};  // by choice: the resistors that share it
  double impedanceIn_, impedanceOut_;
  double conductanceIn_, conductanceOut_;
  double sourceCurrent_;  // A: 1 W available from impedanceIn
  SystemRoom room_;
  System* system_;  // in room_
  double inputVoltage_ = 0, inputCurrent_ = 0, powerOut_ = 0;
};

// |Γ| of a port whose impedance is `measured` against the `nominal` one. One below 10^-12 is a
// perfect match, 0: the exact values reach it to within double rounding. Inline, since the
// search and the tolerance corners take it twice for each set of values.
inline double reflectionCoefficient(double measured, double nominal) {
  constexpr double kPerfect = 1e-12;
  const double r = std::fabs((measured - nominal) / (measured + nominal));
  return r < kPerfect ? 0 : r;
}

}  // namespace pads
