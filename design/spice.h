// SPDX-License-Identifier: MIT
#pragma once
// Designs for a circuit simulator: one SPICE subcircuit a design, which ngspice (and any SPICE)
// reads as it is or through `.include`. Its elements carry the standard values, or the exact
// ones without a series; comment lines above it give the exact values, the figures of the
// standard values, the impedances and the powers.
//
// Ports: `in out ref`; `inp inn outp outn` for the balanced h and o; `in out1 out2 ref` for the
// splitter. A wire is no element but one node for both its ends, and an open is left out with
// a comment, since a 0 Ω resistor or an infinite one is no part a simulator accepts.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_writer.h"
#include "pads/pad_design.h"

namespace design {

// A comment line first (a SPICE file's title line), then a subcircuit as each design is added;
// finish() writes `.end`.
// What a test bench needs to know of a subcircuit that was written.
struct Subcircuit {
  std::string name;                // "PAD_PI_20DB"
  std::vector<std::string> ports;  // in the order of its .subckt line: "in", "out", "ref"
  std::vector<std::string> parts;  // every resistor's element, in order: "R4", "R5_1", "R5_2"
};

class SpiceWriter final : public DesignWriter {
 public:
  explicit SpiceWriter(std::ostream& out) : DesignWriter(out) {}
  void begin() override;
  void add(const pads::PadDesign& design) override { addSubcircuit(design); }
  // The same, saying what it wrote: for a test bench around it.
  Subcircuit addSubcircuit(const pads::PadDesign& design);
  void finish() override;

 private:
  // One comment, in lines of at most 80 columns.
  void comment(std::string_view text);

  // The name the last design was given before a number was added to tell it apart, and how
  // many designs have had it: the losses of a table rise or fall, so two designs that would
  // share a name come one after the other.
  std::string lastName_;
  int sameName_ = 0;
};

// The subcircuit's name: "PAD_", the network and the loss in six figures, "PAD_PI_20DB",
// "PAD_BRIDGED_T_3P5DB", "PAD_L_16P6255DB".
std::string subcircuitName(const pads::PadDesign& design);

}  // namespace design
