// SPDX-License-Identifier: MIT
#pragma once
// Designs for people: the network drawn, a table of the resistors, and what the standard
// values give; or, for a table of losses, one row of values a loss, handbook style. Four
// significant figures with SI prefixes, within 80 columns.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/design_writer.h"
#include "design/view.h"
#include "pads/pad_design.h"

namespace design {

// The design as its view lays it out, and the parts of each position in a package.
void writeText(std::ostream& out, const pads::PadDesign& design);

// The parts of a design in a package with a power, as its text shows them below the table:
// each position's parts, margin and film temperature, each resistor with the output open and
// shorted, and the warnings.
std::string packagePartsText(const pads::PadDesign& design);

// The designs of one network and pair of impedances at a range of losses: the heading and the
// schematic from the first one, then a row of values a design as each is added.
class TextTableWriter {
 public:
  TextTableWriter(std::ostream& out, const pads::PadDesign& first);
  void add(const pads::PadDesign& design);

 private:
  std::ostream& out_;
  ChoiceColumns columns_;                  // one a choice: "R1a,R1b"
  std::string series_;                     // the series' name; empty without one
  bool power_;                             // whether a rating row follows each design
  std::string exact_, standard_, rating_;  // the rows of one design, reused
};

// Text: one design as writeText lays it out, or with `table` the rows of a TextTableWriter.
class TextWriter final : public DesignWriter {
 public:
  TextWriter(std::ostream& out, bool table) : out_(out), table_(table) {}
  void add(const pads::PadDesign& design) override;

 private:
  std::ostream& out_;
  bool table_;
  std::optional<TextTableWriter> rows_;  // from the first design of a table
};

}  // namespace design
