// SPDX-License-Identifier: MIT
#pragma once
// A whole ngspice deck for one design, run as it is (`ngspice pad.cir`): the subcircuit, a
// port at each of its ports with the port's impedance (the input's a source whose available
// power is the design's, 1 W without one; each output's a load), an operating point that
// prints each part's dissipation and, with a frequency sweep, an S-parameter analysis that
// prints the loss and the return losses in dB.

#include <ostream>

#include "design/design_writer.h"
#include "pads/pad_design.h"

namespace design {

void writeSpiceBench(std::ostream& out, const pads::PadDesign& design);

// One design's deck; a table is refused before it comes to this.
class SpiceBenchWriter final : public DesignWriter {
 public:
  explicit SpiceBenchWriter(std::ostream& out) : DesignWriter(out) {}
  void add(const pads::PadDesign& design) override { writeSpiceBench(out_, design); }
};

}  // namespace design
