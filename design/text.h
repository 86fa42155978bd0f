// SPDX-License-Identifier: MIT
#pragma once
// Designs for people: the network drawn, a table of the resistors, and what the standard
// values give; or, for a table of losses, one row of values a loss, handbook style. Four
// significant figures with SI prefixes, within 80 columns.

#include <cstddef>
#include <memory>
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

// Text: one design as writeText lays it out, or with `table` the designs of one network and
// pair of impedances at a range of losses, handbook style: the heading and the schematic from
// the first one, then a row of values a design.
class TextWriter final : public DesignWriter {
 public:
  TextWriter(std::ostream& out, bool table) : DesignWriter(out), table_(table) {}
  std::unique_ptr<RowFormatter> formatter() const override;

 private:
  bool table_;
};

}  // namespace design
