// SPDX-License-Identifier: MIT
#pragma once
// A design's frequency response as a Touchstone file, which circuit simulators and network
// analyser software read: one line a frequency with each S-parameter as real and imaginary
// parts, and comment lines (`!`) above that give the design.
//
// Version 1.1 (`# Hz S RI R 50`) when every port has one impedance; version 2.0 otherwise,
// with `[Reference]` giving each port's. A pad is a two-port (`.s2p`), a splitter has a port
// for its input and one for each output (`.s3p` for two).

#include <ostream>
#include <string>

#include "design/design_writer.h"
#include "pads/pad_design.h"

namespace design {

// The file's usual extension: "s2p", "s3p".
std::string touchstoneExtension(const pads::PadDesign& design);

// The design must carry a response (see DesignRequest::frequency).
void writeTouchstone(std::ostream& out, const pads::PadDesign& design);

// One design's file; a table is refused before it comes to this.
class TouchstoneWriter final : public DesignWriter {
 public:
  explicit TouchstoneWriter(std::ostream& out) : DesignWriter(out) {}
  void add(const pads::PadDesign& design) override { writeTouchstone(out_, design); }
};

}  // namespace design
