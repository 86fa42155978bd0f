// SPDX-License-Identifier: MIT
#include "design/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "design/frequency_text.h"
#include "design/networks.h"
#include "design/quantity_format.h"
#include "pads/network.h"
#include "pads/packages.h"
#include "pads/series.h"

namespace design {

namespace {

// A table's row label and its columns.
constexpr std::size_t kLabel = 8;
constexpr std::size_t kColumn = 10;

// Appends `text` to `row` right-aligned in `width` columns, with at least one space before it
// when it fills them, so that a wide figure never runs into the column before.
void appendRight(std::string& row, std::string_view text, std::size_t width) {
  const std::size_t w = displayWidth(text);
  row.append(w < width ? width - w : 1, ' ');
  row += text;
}
// `text` as appendRight lays it out.
std::string padLeft(std::string_view text, std::size_t width) {
  std::string padded;
  appendRight(padded, text, width);
  return padded;
}
std::string padRight(std::string_view text, std::size_t width) {
  const std::size_t w = displayWidth(text);
  return std::string(text) + std::string(w < width ? width - w : 0, ' ');
}

// A line of phrases joined by ", ", broken after a comma wherever the next phrase would pass
// column 80: a heading with long figures goes on in a second line. Every line starts with
// `indent`.
void appendWrapped(std::string& text, std::string_view line, std::string_view indent = {}) {
  const std::size_t kWidest = 80 - indent.size();
  constexpr std::string_view kSeparator = ", ";
  std::string_view pending;  // the phrases of the line being filled, none yet when empty
  while (!line.empty()) {
    const std::size_t end = line.find(kSeparator);
    const std::string_view phrase = line.substr(0, end);
    line =
        end == std::string_view::npos ? std::string_view() : line.substr(end + kSeparator.size());
    // A line that more phrases follow ends in a comma, which needs its column too.
    const std::size_t room = line.empty() ? kWidest : kWidest - 1;
    if (pending.empty()) {
      pending = phrase;
    } else if (displayWidth(pending) + kSeparator.size() + displayWidth(phrase) <= room) {
      // Still one piece of the original text, separator included.
      pending = std::string_view(pending.data(), phrase.data() + phrase.size() - pending.data());
    } else {
      text += indent;
      text += pending;
      text += ",\n";
      pending = phrase;
    }
  }
  text += indent;
  text += pending;
  text += '\n';
}

void writeWrapped(std::ostream& out, std::string_view line, std::string_view indent = {}) {
  std::string text;
  appendWrapped(text, line, indent);
  out << text;
}

void appendSchematic(std::string& text, std::string_view drawing) {
  text += '\n';
  text += drawing;
  text += "\n\n";
}

// "In 2512 thick film: 823.5 mW a part at 85 °C (1 W to 70 °C, none at 155 °C), derate 2×";
// up to 70 °C, where the part takes its whole rating, "1 W a part at 25 °C (its rating to
// 70 °C, none at 155 °C)".
std::string packageLine(const pads::DesignRequest& q) {
  const pads::Package& p = *q.package;
  const bool derated = q.ambient > pads::kRatingKnee;
  return "In " + std::string(p.name) + " " + std::string(pads::filmName(p.film)) + " film: " +
         (derated ? formatSi(pads::deratedPower(p, q.ambient), "W")
                  : formatSiGiven(p.ratedPower, "W")) +
         " a part at " + formatGiven(q.ambient) + " \u00B0C (" +
         (derated ? formatSiGiven(p.ratedPower, "W") : std::string("its rating")) + " to " +
         formatGiven(pads::kRatingKnee) + " \u00B0C, none at " +
         formatGiven(p.zeroPowerTemperature) + " \u00B0C), derate " + derateText(q.derate) +
         "\xC3\x97";
}

// The parts of each position in the package: how many and how made, each one's dissipation,
// margin and film temperature; then each resistor with the output open and shorted, and a
// warning for each that a fault would overload.
void writePackageParts(std::ostream& out, const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  out << '\n';
  writeWrapped(out, packageLine(q));
  out << padRight("Resistor", 10) << padRight("Parts", 24) << padLeft("Each part", 11)
      << padLeft("Margin", 9) << padLeft("Film", 10) << '\n';
  for (const pads::ResistorFigures& r : d.resistors) {
    if (r.exact == 0 || std::isinf(r.exact)) continue;
    const pads::PartFigures& part = r.parts.front();
    // One part, equal parts, or a pair as the table above gives it without its "= ".
    const std::string made = r.connection == pads::Connection::Single ? partValueText(part.value)
                             : r.equalParts > 0                       ? equalPartsText(r)
                                                                      : partsText(r).substr(2);
    const double watts = part.margin ? *part.deratedRating / *part.margin : 0;
    std::string row = padRight(r.name, 10) + padRight(made, 24) + padLeft(formatSi(watts, "W"), 11);
    row += padLeft(part.margin ? formatFigure(*part.margin) + "\xC3\x97" : "-", 9);
    row += padLeft(formatFigure(*part.filmTemperature) + " \u00B0C", 10);
    out << row << '\n';
  }
  out << (q.network == pads::NetworkKind::Splitter
              ? "\nWith output 1 pulled or shorted, the others loaded, while the source drives:\n"
              : "\nWith the load pulled or shorted while the source drives:\n")
      << padRight("Resistor", 10) << padLeft("Output open", 12) << padLeft("Shorted", 12) << '\n';
  for (const pads::ResistorFigures& r : d.resistors) {
    if (r.exact == 0 || std::isinf(r.exact)) continue;
    out << padRight(r.name, 10) << padLeft(formatSi(*r.powerOutputOpen, "W"), 12)
        << padLeft(formatSi(*r.powerOutputShorted, "W"), 12) << '\n';
  }
  for (const pads::ResistorFigures& r : d.resistors) {
    if (!r.overloadedOutputOpen && !r.overloadedOutputShorted) continue;
    const char* fault = r.overloadedOutputOpen
                            ? (r.overloadedOutputShorted ? "open or shorted" : "open")
                            : "shorted";
    const double most = std::max(r.overloadedOutputOpen ? *r.powerOutputOpen : 0.0,
                                 r.overloadedOutputShorted ? *r.powerOutputShorted : 0.0);
    writeWrapped(out, "Warning: " + r.name + " would take " + formatSi(most, "W") +
                          " with the output " + fault + ", more than its parts' " +
                          formatSi(r.parts.front().deratedRating.value_or(0) *
                                       static_cast<double>(r.parts.size()),
                                   "W") +
                          " at " + formatGiven(q.ambient) + " \u00B0C");
  }
}

// The width of a column of the resistors' table; the rating's widens for a long factor, up to
// 19 columns, so that a row stays within 75.
std::size_t columnWidth(ViewColumn column, std::string_view heading) {
  switch (column) {
    case ViewColumn::Name:
      return 8;
    case ViewColumn::Exact:
    case ViewColumn::Standard:
      return 11;
    case ViewColumn::Dissipation:
      return 14;
    case ViewColumn::DissipationStandard:
      return 12;
    case ViewColumn::Rating:
      return std::max<std::size_t>(13, displayWidth(heading) + 1);
  }
  return 0;
}

// Cells under the columns: the name on the left, the figures on the right of theirs.
std::string tableRow(const DesignView& view, const std::vector<std::string>& cells) {
  std::string row;
  for (std::size_t c = 0; c < cells.size() && c < view.columns.size(); ++c) {
    const std::size_t width = columnWidth(view.columnKinds[c], view.columns[c]);
    row += view.columnKinds[c] == ViewColumn::Name ? padRight(cells[c], width)
                                                   : padLeft(cells[c], width);
  }
  return row;
}

// The runners-up of one design under a heading of the table's columns.
void writeAlternatives(std::ostream& out, const DesignView& view) {
  out << "\nNext by the same rule:\n";
  for (const std::vector<std::string>& cells : view.alternatives) {
    std::string row = padLeft(cells.front(), kLabel);
    for (std::size_t c = 1; c < cells.size(); ++c) appendRight(row, cells[c], kColumn);
    out << row << '\n';
  }
}

// Below a table's row: how the pairs are made, the runners-up in the same columns, and the
// range the tolerance gives.
void appendTableExtras(std::string& text, const pads::PadDesign& d, const ChoiceColumns& columns) {
  std::string pairs;
  for (std::size_t c = 0; c < columns.names.size(); ++c) {
    const pads::ResistorFigures& r = d.resistors[columns.firstResistor[c]];
    if (r.connection == pads::Connection::Single) continue;
    pairs += (pairs.empty() ? "" : ", ") + columns.names[c] + " " + partsText(r);
  }
  // Four pairs pass column 80 (a bridged T's): they go on in a second line.
  if (!pairs.empty()) appendWrapped(text, pairs, std::string(kLabel + 2, ' '));
  for (std::size_t a = 0; a < d.alternatives.size(); ++a) {
    const std::vector<std::string> cells =
        alternativeCells("alt " + std::to_string(a + 1), d.alternatives[a], columns);
    appendRight(text, cells.front(), kLabel);
    for (std::size_t c = 1; c < cells.size(); ++c) appendRight(text, cells[c], kColumn);
    text += '\n';
  }
  if (d.tolerance) {
    appendRight(text, percentText(d.tolerance->percent), kLabel);
    text += "  ";
    text += toleranceFigures(*d.tolerance);
    text += '\n';
  }
}

}  // namespace

std::string packagePartsText(const pads::PadDesign& design) {
  std::ostringstream text;
  writePackageParts(text, design);
  return text.str();
}

void writeText(std::ostream& out, const pads::PadDesign& d) {
  const DesignView view = designView(d);
  writeWrapped(out, view.heading);
  out << '\n' << view.drawing << "\n\n";
  out << tableRow(view, view.columns) << '\n';
  for (const ViewRow& row : view.rows) {
    if (row.kind == ViewRowKind::MadeOf) {
      out << padRight(row.cells[0], columnWidth(ViewColumn::Name, "")) << row.cells[1] << '\n';
    } else {
      out << tableRow(view, row.cells) << '\n';
    }
  }
  if (!view.standardLine.empty()) {
    out << '\n';
    writeWrapped(out, view.standardLine);
  }
  if (!view.toleranceLine.empty()) {
    if (view.standardLine.empty()) out << '\n';
    writeWrapped(out, view.toleranceLine);
  }
  if (!view.isolationLine.empty()) {
    if (view.standardLine.empty() && view.toleranceLine.empty()) out << '\n';
    writeWrapped(out, view.isolationLine);
  }
  if (d.request.package && d.request.power) writePackageParts(out, d);
  if (!view.alternatives.empty()) writeAlternatives(out, view);
  writeFrequencyText(out, d);
}

namespace {

// A table's columns, the same in every row: one a choice ("R1a,R1b").
struct TableColumns {
  ChoiceColumns choices;
  std::string series;  // the series' name; empty without one
  bool power;          // whether a rating row follows each design
};

TableColumns tableColumns(const pads::DesignRequest& q) {
  return {.choices = choiceColumns(q),
          .series = q.series ? std::string(pads::seriesName(*q.series)) : std::string(),
          .power = q.power.has_value()};
}

// Above the first row: the heading and the schematic from the first design, and the columns'
// names.
void appendTableHeading(std::string& text, const pads::PadDesign& first,
                        const TableColumns& columns) {
  const pads::DesignRequest& q = first.request;
  std::string heading = designTitle(first);
  if (q.impedanceIn != q.impedanceOut) {
    heading += ", minimum loss " + decibelsText(first.minimumLoss);
  }
  if (q.power) heading += ", " + formatSiGiven(q.power.value(), "W") + " in";
  appendWrapped(text, heading);
  appendSchematic(text, designDrawing(q));

  appendRight(text, "Loss", kLabel - 2);
  text += "  ";
  for (const std::string& name : columns.choices.names) appendRight(text, name, kColumn);
  if (q.series) {
    appendRight(text, "loss dB", kColumn);
    appendRight(text, "RL in dB", kColumn);
    appendRight(text, "RL out dB", kColumn);
  }
  text += '\n';
}

// A design's row of exact values, its row of standard ones with what they give, its row of
// ratings, and what goes below them.
void appendTableRow(std::string& text, const pads::PadDesign& d, const TableColumns& columns,
                    std::string& standard, std::string& rating) {
  appendRight(text, formatGiven(d.request.loss) + " dB", kLabel);
  standard.clear();
  appendRight(standard, columns.series, kLabel);
  rating.clear();
  appendRight(rating, "rating", kLabel);
  for (const std::size_t first : columns.choices.firstResistor) {
    const pads::ResistorFigures& r = d.resistors[first];
    appendRight(text, resistanceText(r.exact), kColumn);
    if (r.standard) appendRight(standard, partValueText(*r.standard), kColumn);
    if (r.powerExact) appendRight(rating, ratingCell(r), kColumn);
  }
  text += '\n';
  if (d.withStandard) {
    appendRight(standard, formatFigure(d.withStandard->loss), kColumn);
    appendRight(standard, returnLossText(d.withStandard->in), kColumn);
    appendRight(standard, returnLossText(d.withStandard->out), kColumn);
    text += standard;
    text += '\n';
  }
  if (columns.power) {
    text += rating;
    text += '\n';
  }
  appendTableExtras(text, d, columns.choices);
}

// One design as writeText lays it out, or a table's rows, the first with the heading above it.
class TextRowFormatter final : public RowFormatter {
 public:
  explicit TextRowFormatter(bool table) : table_(table) {}
  void format(const pads::PadDesign& design, int row, std::string& text) override {
    if (!table_) {
      // Memory that runs out while the text grows is thrown on, not kept as the stream's state.
      std::ostringstream out;
      out.exceptions(std::ios_base::badbit);
      writeText(out, design);
      text += out.str();
      return;
    }
    // Every row of a table has the columns of the first.
    if (!columns_) columns_ = tableColumns(design.request);
    if (row == 0) appendTableHeading(text, design, *columns_);
    appendTableRow(text, design, *columns_, standard_, rating_);
  }

 private:
  bool table_;
  std::optional<TableColumns> columns_;  // from the first design formatted
  std::string standard_, rating_;        // rows of a design, reused
};

}  // namespace

std::unique_ptr<RowFormatter> TextWriter::formatter() const {
  return std::make_unique<TextRowFormatter>(table_);
}

}  // namespace design
