// SPDX-License-Identifier: MIT
#include "design/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "design/frequency_text.h"
#include "design/networks.h"
#include "design/quantity_format.h"
#include "design/splitter_drawing.h"
#include "pads/network.h"

namespace design {

namespace {

using pads::NetworkKind;

constexpr std::string_view kOhm = "\xCE\xA9";
constexpr std::string_view kInfinity = "\xE2\x88\x9E";

// A table's row label and its columns.
constexpr std::size_t kLabel = 8;
constexpr std::size_t kColumn = 10;

// `text` right-aligned in `width` columns, with at least one space before it when it fills
// them, so that a wide figure never runs into the column before.
std::string padLeft(std::string_view text, std::size_t width) {
  const std::size_t w = displayWidth(text);
  return std::string(w < width ? width - w : 1, ' ') + std::string(text);
}
// Appends `text` to `row` as padLeft lays it out.
void appendRight(std::string& row, std::string_view text, std::size_t width) {
  row += padLeft(text, width);
}
std::string padRight(std::string_view text, std::size_t width) {
  const std::size_t w = displayWidth(text);
  return std::string(text) + std::string(w < width ? width - w : 0, ' ');
}

// An exact value, worked out: "61.11 Ω", "50.00 Ω".
std::string resistance(double value) {
  if (std::isinf(value)) return "open";
  return formatSi(value, kOhm);
}

// A standard part's value, nominal: "68 Ω", "4.7 kΩ".
std::string partValue(double value) {
  if (std::isinf(value)) return "open";
  return formatSiGiven(value, kOhm);
}

std::string decibels(double value) {
  return formatFigure(value) + " dB";
}

// A loss that was asked for: "10 dB".
std::string askedDecibels(double value) {
  return formatGiven(value) + " dB";
}

std::string returnLoss(const pads::PortMatch& match) {
  return match.returnLoss ? formatFigure(*match.returnLoss) : std::string(kInfinity);
}

std::string ratingText(const pads::ResistorFigures& r) {
  if (r.rating) return formatSiGiven(*r.rating, "W");
  if (r.exact == 0 || std::isinf(r.exact)) return "-";
  return "over 1 kW";
}

// The shortest decimal that reads back as `value`: 50.000001 is "50.000001".
std::string inFull(double value) {
  char buffer[32];
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

std::string title(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  std::string text = std::string(networkTitle(q.network));
  if (q.network != NetworkKind::Splitter) text += " pad";
  const auto [in, out] = formatSiApart(q.impedanceIn, q.impedanceOut, kOhm);
  text += ", " + in + " to " + out;
  return text;
}

// The derating factor as given, cut to ten characters: 1.5 is "1.5", 12.345678 "12.345678"
// and 99.99999999999 "99.9999999", never rounded up onto 100.
std::string derateText(double derate) {
  constexpr std::size_t kWidest = 10;
  const std::string full = inFull(derate);
  return full.substr(0, kWidest);
}

std::string lossPhrase(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  if (q.network == NetworkKind::Splitter) return "loss " + decibels(q.loss) + " to each output";
  if (q.network == NetworkKind::MinimumLoss) return "loss " + decibels(q.loss) + " (the minimum)";
  if (q.impedanceIn == q.impedanceOut) return "loss " + askedDecibels(q.loss);
  // At the minimum the loss is the one worked out, not one asked for.
  if (std::abs(q.loss - d.minimumLoss) <= 1e-9)
    return "loss " + decibels(q.loss) + " (the minimum)";
  return "loss " + askedDecibels(q.loss) + " (minimum " + decibels(d.minimumLoss) + ")";
}

// A line of phrases joined by ", ", broken after a comma wherever the next phrase would pass
// column 80: a heading with long figures goes on in a second line. Every line starts with
// `indent`.
void writeWrapped(std::ostream& out, std::string_view line, std::string_view indent = {}) {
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
      out << indent << pending << ",\n";
      pending = phrase;
    }
  }
  out << indent << pending << '\n';
}

void writeSchematic(std::ostream& out, const pads::DesignRequest& request) {
  out << '\n'
      << (request.network == NetworkKind::Splitter && request.ways != pads::kFewestWays
              ? splitterDrawing(request.ways)
              : std::string(
                    networkDrawing(request.network, request.impedanceIn, request.impedanceOut)))
      << "\n\n";
}

// "With E24: loss 10.05 dB, return loss 33.14/29.81 dB, VSWR 1.045/1.068 (in/out)"
std::string standardLine(const pads::PadDesign& d) {
  const pads::MatchFigures& m = *d.withStandard;
  return "With " + std::string(pads::seriesName(*d.request.series)) + ": loss " + decibels(m.loss) +
         ", return loss " + returnLoss(m.in) + "/" + returnLoss(m.out) + " dB, VSWR " +
         formatFigure(m.in.vswr) + "/" + formatFigure(m.out.vswr) + " (in/out)";
}

// "9 × 560 Ω in parallel", "2 × 120 Ω in series": equal parts that share a position's power.
std::string equalPartsText(const pads::ResistorFigures& r) {
  return std::to_string(r.equalParts) + " \xC3\x97 " + partValue(r.parts[0].value) +
         (r.connection == pads::Connection::Series ? " in series" : " in parallel");
}

// "= 240 Ω + 7.5 Ω" or "= 270 Ω ∥ 3 kΩ", "= 9 × 560 Ω in parallel"; empty for one part.
std::string madeOf(const pads::ResistorFigures& r) {
  if (r.connection == pads::Connection::Single) return "";
  if (r.equalParts > 0) return "= " + equalPartsText(r);
  const std::string_view join = r.connection == pads::Connection::Series ? " + " : " \xE2\x88\xA5 ";
  return "= " + partValue(r.parts[0].value) + std::string(join) + partValue(r.parts[1].value);
}

// "5 %", "1.5 %"
std::string percentText(double percent) {
  return formatGiven(percent) + " %";
}

// "loss 19.6 to 20.4 dB, return loss at least 26.1 / 26.3 dB"
std::string toleranceFigures(const pads::ToleranceFigures& t) {
  const auto least = [](const std::optional<double>& rl) {
    return rl ? formatFigure(*rl) : std::string(kInfinity);
  };
  return "loss " + formatFigure(t.lossMin) + " to " + formatFigure(t.lossMax) +
         " dB, return loss at least " + least(t.returnLossInMin) + " / " +
         least(t.returnLossOutMin) + " dB";
}

// "2512 thick film, 823.5 mW a part at 85 °C (1 W to 70 °C, none at 155 °C), derate 2×"
std::string packageLine(const pads::DesignRequest& q) {
  const pads::Package& p = *q.package;
  return "In " + std::string(p.name) + " " + std::string(pads::filmName(p.film)) +
         " film: " + formatSi(pads::deratedPower(p, q.ambient), "W") + " a part at " +
         formatGiven(q.ambient) +
         " \xC2\xB0"
         "C (" +
         formatSiGiven(p.ratedPower, "W") + " to " + formatGiven(pads::kRatingKnee) +
         " \xC2\xB0"
         "C, none at " +
         formatGiven(p.zeroPowerTemperature) +
         " \xC2\xB0"
         "C), derate " +
         derateText(q.derate) + "\xC3\x97";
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
    const std::string made = r.connection == pads::Connection::Single ? partValue(part.value)
                             : r.equalParts > 0                       ? equalPartsText(r)
                                                                      : madeOf(r).substr(2);
    const double watts = part.margin ? *part.deratedRating / *part.margin : 0;
    std::string row = padRight(r.name, 10) + padRight(made, 24) + padLeft(formatSi(watts, "W"), 11);
    row += padLeft(part.margin ? formatFigure(*part.margin) + "\xC3\x97" : "-", 9);
    row += padLeft(formatFigure(*part.filmTemperature) +
                       " \xC2\xB0"
                       "C",
                   10);
    out << row << '\n';
  }
  out << (q.network == NetworkKind::Splitter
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
                          " at " + formatGiven(q.ambient) +
                          " \xC2\xB0"
                          "C");
  }
}

}  // namespace

ChoiceColumns choiceColumns(const pads::DesignRequest& q) {
  const pads::Network network = pads::makeNetwork(q.network, q.impedanceIn, q.impedanceOut, q.ways);
  ChoiceColumns columns{std::vector<std::string>(network.choiceCount),
                        std::vector<std::size_t>(network.choiceCount, 0)};
  for (std::size_t i = network.resistors.size(); i-- > 0;) {
    const pads::Resistor& r = network.resistors[i];
    std::string& name = columns.names[r.choice];
    name = name.empty() ? r.name : r.name + "," + name;
    columns.firstResistor[r.choice] = i;
  }
  return columns;
}

namespace {

// A runner-up as a row of the table's columns: its values, loss and return losses.
std::string alternativeRow(std::string_view label, const pads::Alternative& alt,
                           const std::vector<std::size_t>& firstResistor) {
  std::string row = padLeft(label, kLabel);
  for (const std::size_t first : firstResistor) {
    appendRight(row, partValue(alt.values[first]), kColumn);
  }
  appendRight(row, formatFigure(alt.figures.loss), kColumn);
  appendRight(row, returnLoss(alt.figures.in), kColumn);
  appendRight(row, returnLoss(alt.figures.out), kColumn);
  return row;
}

// The runners-up of one design under a heading of the table's columns.
void writeAlternatives(std::ostream& out, const pads::PadDesign& d) {
  const ChoiceColumns columns = choiceColumns(d.request);
  std::string head = "\nNext by the same rule:\n" + std::string(kLabel, ' ');
  for (const std::string& name : columns.names) head += padLeft(name, kColumn);
  head +=
      padLeft("loss dB", kColumn) + padLeft("RL in dB", kColumn) + padLeft("RL out dB", kColumn);
  out << head << '\n';
  for (std::size_t i = 0; i < d.alternatives.size(); ++i) {
    out << alternativeRow(std::to_string(i + 1) + ".", d.alternatives[i], columns.firstResistor)
        << '\n';
  }
}

// Below a table's row: how the pairs are made, the runners-up in the same columns, and the
// range the tolerance gives.
void writeTableExtras(std::ostream& out, const pads::PadDesign& d,
                      const std::vector<std::string>& names,
                      const std::vector<std::size_t>& firstResistor) {
  std::string pairs;
  for (std::size_t c = 0; c < names.size(); ++c) {
    const pads::ResistorFigures& r = d.resistors[firstResistor[c]];
    if (r.connection == pads::Connection::Single) continue;
    pairs += (pairs.empty() ? "" : ", ") + names[c] + " " + madeOf(r);
  }
  // Four pairs pass column 80 (a bridged T's): they go on in a second line.
  if (!pairs.empty()) writeWrapped(out, pairs, std::string(kLabel + 2, ' '));
  for (std::size_t a = 0; a < d.alternatives.size(); ++a) {
    out << alternativeRow("alt " + std::to_string(a + 1), d.alternatives[a], firstResistor) << '\n';
  }
  if (d.tolerance) {
    out << padLeft(percentText(d.tolerance->percent), kLabel) << "  "
        << toleranceFigures(*d.tolerance) << '\n';
  }
}

}  // namespace

std::string designHeading(const pads::PadDesign& d) {
  std::string heading = title(d) + ", " + lossPhrase(d);
  if (d.request.power) heading += ", " + formatSiGiven(*d.request.power, "W") + " in";
  return heading;
}

std::string resistanceText(double ohms) {
  return resistance(ohms);
}

std::string partValueText(double ohms) {
  return partValue(ohms);
}

std::string ratingCell(const pads::ResistorFigures& resistor) {
  return ratingText(resistor);
}

std::string ratingHeading(double derate) {
  return "Rating " + derateText(derate) + "\xC3\x97";
}

std::string standardValuesLine(const pads::PadDesign& design) {
  return standardLine(design);
}

std::string partsText(const pads::ResistorFigures& resistor) {
  return madeOf(resistor);
}

std::string toleranceLine(const pads::PadDesign& d) {
  return "With " + percentText(d.tolerance->percent) + " parts: " + toleranceFigures(*d.tolerance);
}

std::string isolationLine(const pads::PadDesign& d) {
  return "Isolation between two outputs: " + decibels(*d.isolation);
}

std::string returnLossText(const pads::PortMatch& match) {
  return returnLoss(match);
}

void writeText(std::ostream& out, const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  writeWrapped(out, designHeading(d));
  writeSchematic(out, q);

  const std::string series = q.series ? std::string(pads::seriesName(*q.series)) : "";
  // The rating column widens for a long factor, up to 19 columns: a row stays within 75.
  const std::string ratingHead = ratingHeading(q.derate);
  const std::size_t ratingWidth = std::max<std::size_t>(13, displayWidth(ratingHead) + 1);
  std::string head = padRight("Resistor", 8) + padLeft("Exact", 11);
  if (q.series) head += padLeft(series, 11);
  // In a package the parts are rated below, by the package.
  const bool rated = q.power && !q.package;
  if (q.power) {
    head += padLeft("Dissipation", 14);
    if (q.series) head += padLeft("with " + series, 12);
    if (rated) head += padLeft(ratingHead, ratingWidth);
  }
  out << head << '\n';
  for (const pads::ResistorFigures& r : d.resistors) {
    std::string row = padRight(r.name, 8) + padLeft(resistance(r.exact), 11);
    if (r.standard) row += padLeft(partValue(*r.standard), 11);
    if (r.powerExact) {
      row += padLeft(formatSi(*r.powerExact, "W"), 14);
      if (r.powerStandard) row += padLeft(formatSi(*r.powerStandard, "W"), 12);
      if (rated) row += padLeft(ratingText(r), ratingWidth);
    }
    out << row << '\n';
    if (r.connection == pads::Connection::Single) continue;
    out << padRight("", 8) << madeOf(r) << '\n';
    // Each part with its share of the dissipation and its own rating.
    for (const pads::PartFigures& part : r.parts) {
      if (!rated || r.equalParts > 0) break;
      std::string partRow = padRight("", 8) + padLeft("", 11) + padLeft(partValue(part.value), 11);
      partRow += padLeft("", 14);
      if (part.powerStandard) partRow += padLeft(formatSi(*part.powerStandard, "W"), 12);
      partRow += padLeft(part.rating ? formatSiGiven(*part.rating, "W") : "over 1 kW", ratingWidth);
      out << partRow << '\n';
    }
  }
  if (d.withStandard) {
    out << '\n';
    writeWrapped(out, standardLine(d));
  }
  if (d.tolerance) {
    if (!d.withStandard) out << '\n';
    writeWrapped(out, toleranceLine(d));
  }
  if (d.isolation) {
    if (!d.withStandard && !d.tolerance) out << '\n';
    writeWrapped(out, isolationLine(d));
  }
  if (q.package && q.power) writePackageParts(out, d);
  if (!d.alternatives.empty()) writeAlternatives(out, d);
  writeFrequencyText(out, d);
}

TextTableWriter::TextTableWriter(std::ostream& out, const pads::PadDesign& first)
    : out_(out), power_(first.request.power.has_value()) {
  const pads::DesignRequest& q = first.request;
  const pads::Network network = pads::makeNetwork(q.network, q.impedanceIn, q.impedanceOut, q.ways);
  std::string heading = title(first);
  if (q.impedanceIn != q.impedanceOut) heading += ", minimum loss " + decibels(first.minimumLoss);
  if (q.power) heading += ", " + formatSiGiven(q.power.value(), "W") + " in";
  writeWrapped(out_, heading);
  writeSchematic(out_, q);

  // One column a choice: the two halves of a balanced arm share theirs ("R1a,R1b").
  std::vector<std::string>& names = names_;
  names.assign(network.choiceCount, "");
  firstResistor_.assign(network.choiceCount, 0);
  for (std::size_t i = network.resistors.size(); i-- > 0;) {
    const pads::Resistor& r = network.resistors[i];
    names[r.choice] = names[r.choice].empty() ? r.name : r.name + "," + names[r.choice];
    firstResistor_[r.choice] = i;
  }
  std::string head = padLeft("Loss", kLabel - 2) + "  ";
  for (const std::string& name : names) head += padLeft(name, kColumn);
  if (q.series) {
    head +=
        padLeft("loss dB", kColumn) + padLeft("RL in dB", kColumn) + padLeft("RL out dB", kColumn);
  }
  out_ << head << '\n';
  if (q.series) series_ = pads::seriesName(*q.series);
}

void TextTableWriter::add(const pads::PadDesign& d) {
  exact_.clear();
  appendRight(exact_, askedDecibels(d.request.loss), kLabel);
  standard_.clear();
  appendRight(standard_, series_, kLabel);
  rating_.clear();
  appendRight(rating_, "rating", kLabel);
  for (const std::size_t first : firstResistor_) {
    const pads::ResistorFigures& r = d.resistors[first];
    appendRight(exact_, resistance(r.exact), kColumn);
    if (r.standard) appendRight(standard_, partValue(*r.standard), kColumn);
    if (r.powerExact) appendRight(rating_, ratingText(r), kColumn);
  }
  exact_ += '\n';
  out_ << exact_;
  if (d.withStandard) {
    appendRight(standard_, formatFigure(d.withStandard->loss), kColumn);
    appendRight(standard_, returnLoss(d.withStandard->in), kColumn);
    appendRight(standard_, returnLoss(d.withStandard->out), kColumn);
    standard_ += '\n';
    out_ << standard_;
  }
  if (power_) {
    rating_ += '\n';
    out_ << rating_;
  }
  writeTableExtras(out_, d, names_, firstResistor_);
}

}  // namespace design
