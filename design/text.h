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
// An exact value, "247.5 Ω" or "50.00 Ω", or "open" for a resistor that is not there.
std::string resistanceText(double ohms);
// A standard part's value, "68 Ω" or "4.7 kΩ", or "open".
std::string partValueText(double ohms);
// A resistor's rating: "20 W", "over 1 kW", or "-" for a wire or an absent resistor.
std::string ratingCell(const pads::ResistorFigures& resistor);
// "Rating 2×"
std::string ratingHeading(double derate);
// "With E24: loss 10.05 dB, return loss 33.14/29.81 dB, VSWR 1.045/1.068 (in/out)"
std::string standardValuesLine(const pads::PadDesign& design);
// "= 240 Ω + 7.5 Ω" or "= 270 Ω ∥ 3 kΩ"; empty for one part.
std::string partsText(const pads::ResistorFigures& resistor);
// "With 5 % parts: loss 19.6 to 20.4 dB, return loss at least 26.1 / 26.3 dB", for a design
// with a tolerance.
std::string toleranceLine(const pads::PadDesign& design);
// "Isolation between two outputs: 6.021 dB", for a splitter.
std::string isolationLine(const pads::PadDesign& design);
// A port's return loss in dB, "∞" for a perfect match.
std::string returnLossText(const pads::PortMatch& match);

// The columns of a table of values: one a choice, the two halves of a balanced arm sharing
// theirs ("R1a,R1b"), and the first resistor of each choice giving its value.
struct ChoiceColumns {
  std::vector<std::string> names;
  std::vector<std::size_t> firstResistor;
};
ChoiceColumns choiceColumns(const pads::DesignRequest& request);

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
