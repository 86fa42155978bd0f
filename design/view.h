// SPDX-License-Identifier: MIT
#pragma once
// A design as people read it, once, for every writer that shows it: the heading, the drawing,
// the table of the resistors cell by cell, the lines of what the standard values, the
// tolerance and the outputs give, and the runners-up. The text lays it out in columns; the
// page builds its table from the same cells.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pads/pad_design.h"

namespace design {

// What a column of the resistors' table holds.
enum class ViewColumn { Name, Exact, Standard, Dissipation, DissipationStandard, Rating };

enum class ViewRowKind {
  Resistor,  // a cell a column
  MadeOf,    // how a value of several parts is made: an empty name, then "= 240 Ω + 7.5 Ω"
  Part,      // one of those parts: its value, its share of the dissipation and its rating
};

struct ViewRow {
  ViewRowKind kind;
  std::vector<std::string>
      cells;  // from the first column; a cell a column for the kinds but MadeOf
};

// A resistor as the drawing labels it: "R4" and "75 Ω".
struct ResistorLabel {
  std::string name;
  std::string label;
};

struct DesignView {
  std::string heading;  // "PI pad, 50 Ω to 50 Ω, loss 20 dB, 10 W in"
  std::string drawing;  // rows separated by '\n'
  std::vector<ViewColumn> columnKinds;
  std::vector<std::string> columns;  // "Resistor", "Exact", "E24", "Dissipation", …
  std::vector<ViewRow> rows;
  std::vector<ResistorLabel> resistors;
  std::string standardLine;   // empty without a series
  std::string toleranceLine;  // empty without a tolerance
  std::string isolationLine;  // empty but for a splitter
  // The runners-up under their columns, the heading row first ("", "R4", …, "loss dB", …);
  // empty without them.
  std::vector<std::vector<std::string>> alternatives;
};

DesignView designView(const pads::PadDesign& design);

// The pieces of the view, for the writers of a table of losses and of a step attenuator.
// "PI pad, 50 Ω to 50 Ω, loss 20 dB, 10 W in"
std::string designHeading(const pads::PadDesign& design);
// The network's drawing: the splitter's with as many outputs as it has.
std::string designDrawing(const pads::DesignRequest& request);
// "PI pad, 50 Ω to 75 Ω": the title of the heading.
std::string designTitle(const pads::PadDesign& design);
// An exact value, "247.5 Ω" or "50.00 Ω", or "open" for a resistor that is not there.
std::string resistanceText(double ohms);
// A standard part's value, "68 Ω" or "4.7 kΩ", or "open".
std::string partValueText(double ohms);
// A worked-out loss, "10.05 dB".
std::string decibelsText(double loss);
// A resistor's rating: "20 W", "over 1 kW", or "-" for a wire or an absent resistor.
std::string ratingCell(const pads::ResistorFigures& resistor);
// "Rating 2×"
std::string ratingHeading(double derate);
// The derating factor as given, cut to ten characters: "1.5", "99.9999999".
std::string derateText(double derate);
// "With E24: loss 10.05 dB, return loss 33.14/29.81 dB, VSWR 1.045/1.068 (in/out)"
std::string standardValuesLine(const pads::PadDesign& design);
// "= 240 Ω + 7.5 Ω", "= 270 Ω ∥ 3 kΩ" or "= 9 × 560 Ω in parallel"; empty for one part.
std::string partsText(const pads::ResistorFigures& resistor);
// "9 × 560 Ω in parallel", "2 × 120 Ω in series": equal parts that share a position's power.
std::string equalPartsText(const pads::ResistorFigures& resistor);
// "5 %", "1.5 %"
std::string percentText(double percent);
// "loss 19.6 to 20.4 dB, return loss at least 26.1 / 26.3 dB"
std::string toleranceFigures(const pads::ToleranceFigures& tolerance);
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

// A runner-up as a row under the choice columns: `label`, its values, loss and return losses.
std::vector<std::string> alternativeCells(std::string label, const pads::Alternative& alternative,
                                          const ChoiceColumns& columns);

}  // namespace design
