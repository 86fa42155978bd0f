// SPDX-License-Identifier: MIT
#pragma once
// Designs for people: the network drawn, a table of the resistors, and what the standard
// values give; or, for a table of losses, one row of values a loss, handbook style. Four
// significant figures with SI prefixes, within 80 columns.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "pads/pad_design.h"

namespace design {

void writeText(std::ostream& out, const pads::PadDesign& design);

// The designs of one network and pair of impedances at a range of losses: the heading and the
// schematic from the first one, then a row of values a design as each is added.
class TextTableWriter {
 public:
  TextTableWriter(std::ostream& out, const pads::PadDesign& first);
  void add(const pads::PadDesign& design);

 private:
  std::ostream& out_;
  std::vector<std::size_t> firstResistor_;  // by column: the first resistor of its choice
  std::vector<std::string> names_;          // by column: "R1a,R1b"
  std::string series_;                      // the series' name; empty without one
  bool power_;                              // whether a rating row follows each design
  std::string exact_, standard_, rating_;   // the rows of one design, reused
};

}  // namespace design
