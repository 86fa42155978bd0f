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

// The pieces of writeText, for a page that lays them out itself.
// "PI pad, 50 Ω to 50 Ω, loss 20 dB, 10 W in"
std::string designHeading(const pads::PadDesign& design);
// "247.5 Ω", or "open" for a resistor that is not there.
std::string resistanceText(double ohms);
// "20 W", "over 1 kW", or "-" for a wire or an absent resistor.
std::string ratingText(const pads::ResistorFigures& resistor);
// "Rating 2×"
std::string ratingHeading(double derate);
// "With E24: loss 10.05 dB, return loss 33.14/29.81 dB, VSWR 1.045/1.068 (in/out)"
std::string standardLine(const pads::PadDesign& design);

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
  std::string series_;                      // the series' name; empty without one
  bool power_;                              // whether a rating row follows each design
  std::string exact_, standard_, rating_;   // the rows of one design, reused
};

}  // namespace design
