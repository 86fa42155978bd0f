// SPDX-License-Identifier: MIT
#include "design/view.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "design/networks.h"
#include "design/quantity_format.h"
#include "design/shortest_decimal.h"
#include "design/splitter_drawing.h"
#include "pads/network.h"
#include "pads/series.h"

namespace design {

namespace {

using pads::NetworkKind;

constexpr std::string_view kOhm = "\xCE\xA9";
constexpr std::string_view kInfinity = "\xE2\x88\x9E";

// A loss that was asked for: "10 dB".
std::string askedDecibels(double value) {
  return formatGiven(value) + " dB";
}

std::string lossPhrase(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  if (q.network == NetworkKind::Splitter) {
    return "loss " + decibelsText(q.loss) + " to each output";
  }
  if (q.network == NetworkKind::MinimumLoss) {
    return "loss " + decibelsText(q.loss) + " (the minimum)";
  }
  if (q.impedanceIn == q.impedanceOut) return "loss " + askedDecibels(q.loss);
  // At the minimum the loss is the one worked out, not one asked for.
  if (std::abs(q.loss - d.minimumLoss) <= 1e-9) {
    return "loss " + decibelsText(q.loss) + " (the minimum)";
  }
  return "loss " + askedDecibels(q.loss) + " (minimum " + decibelsText(d.minimumLoss) + ")";
}

// The columns of the resistors' table: the standard values' with a series, the dissipations'
// with a power, and the rating's unless a package rates the parts.
void addColumns(DesignView& view, const pads::DesignRequest& q) {
  const std::string series = q.series ? std::string(pads::seriesName(*q.series)) : "";
  const auto add = [&view](ViewColumn kind, std::string heading) {
    view.columnKinds.push_back(kind);
    view.columns.push_back(std::move(heading));
  };
  add(ViewColumn::Name, "Resistor");
  add(ViewColumn::Exact, "Exact");
  if (q.series) add(ViewColumn::Standard, series);
  if (q.power) {
    add(ViewColumn::Dissipation, "Dissipation");
    if (q.series) add(ViewColumn::DissipationStandard, "with " + series);
    if (!q.package) add(ViewColumn::Rating, ratingHeading(q.derate));
  }
}

// A resistor's row, then how its parts make it and, where they are rated one by one, a row a
// part with its share of the dissipation.
void addResistorRows(DesignView& view, const pads::ResistorFigures& r, bool rated) {
  std::vector<std::string> cells{r.name, resistanceText(r.exact)};
  if (r.standard) cells.push_back(partValueText(*r.standard));
  if (r.powerExact) {
    cells.push_back(formatSi(*r.powerExact, "W"));
    if (r.powerStandard) cells.push_back(formatSi(*r.powerStandard, "W"));
    if (rated) cells.push_back(ratingCell(r));
  }
  view.rows.push_back({.kind = ViewRowKind::Resistor, .cells = std::move(cells)});
  if (r.connection == pads::Connection::Single) return;
  view.rows.push_back({.kind = ViewRowKind::MadeOf, .cells = {"", partsText(r)}});
  if (!rated || r.equalParts > 0) return;
  for (const pads::PartFigures& part : r.parts) {
    std::vector<std::string> partCells{"", "", partValueText(part.value), ""};
    if (part.powerStandard) partCells.push_back(formatSi(*part.powerStandard, "W"));
    partCells.push_back(part.rating ? formatSiGiven(*part.rating, "W") : "over 1 kW");
    view.rows.push_back({.kind = ViewRowKind::Part, .cells = std::move(partCells)});
  }
}

}  // namespace

std::string designTitle(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  std::string text = std::string(networkTitle(q.network));
  if (q.network != NetworkKind::Splitter) text += " pad";
  const auto [in, out] = formatSiApart(q.impedanceIn, q.impedanceOut, kOhm);
  text += ", " + in + " to " + out;
  return text;
}

std::string designDrawing(const pads::DesignRequest& q) {
  if (q.network == NetworkKind::Splitter && q.ways != pads::kFewestWays) {
    return splitterDrawing(q.ways);
  }
  return std::string(networkDrawing(q.network, q.impedanceIn, q.impedanceOut));
}

std::string designHeading(const pads::PadDesign& d) {
  std::string heading = designTitle(d) + ", " + lossPhrase(d);
  if (d.request.power) heading += ", " + formatSiGiven(*d.request.power, "W") + " in";
  return heading;
}

std::string resistanceText(double ohms) {
  if (std::isinf(ohms)) return "open";
  return formatSi(ohms, kOhm);
}

std::string partValueText(double ohms) {
  if (std::isinf(ohms)) return "open";
  return formatSiGiven(ohms, kOhm);
}

std::string decibelsText(double loss) {
  return formatFigure(loss) + " dB";
}

std::string ratingCell(const pads::ResistorFigures& r) {
  if (r.rating) return formatSiGiven(*r.rating, "W");
  if (r.exact == 0 || std::isinf(r.exact)) return "-";
  return "over 1 kW";
}

std::string derateText(double derate) {
  constexpr std::size_t kWidest = 10;
  return shortestDecimal(derate).substr(0, kWidest);
}

std::string ratingHeading(double derate) {
  return "Rating " + derateText(derate) + "\xC3\x97";
}

std::string returnLossText(const pads::PortMatch& match) {
  return match.returnLoss ? formatFigure(*match.returnLoss) : std::string(kInfinity);
}

std::string standardValuesLine(const pads::PadDesign& d) {
  const pads::MatchFigures& m = *d.withStandard;
  return "With " + std::string(pads::seriesName(*d.request.series)) + ": loss " +
         decibelsText(m.loss) + ", return loss " + returnLossText(m.in) + "/" +
         returnLossText(m.out) + " dB, VSWR " + formatFigure(m.in.vswr) + "/" +
         formatFigure(m.out.vswr) + " (in/out)";
}

std::string equalPartsText(const pads::ResistorFigures& r) {
  return std::to_string(r.equalParts) + " \xC3\x97 " + partValueText(r.parts[0].value) +
         (r.connection == pads::Connection::Series ? " in series" : " in parallel");
}

std::string partsText(const pads::ResistorFigures& r) {
  if (r.connection == pads::Connection::Single) return "";
  if (r.equalParts > 0) return "= " + equalPartsText(r);
  const std::string_view join = r.connection == pads::Connection::Series ? " + " : " \xE2\x88\xA5 ";
  return "= " + partValueText(r.parts[0].value) + std::string(join) +
         partValueText(r.parts[1].value);
}

std::string percentText(double percent) {
  return formatGiven(percent) + " %";
}

std::string toleranceFigures(const pads::ToleranceFigures& t) {
  const auto least = [](const std::optional<double>& rl) {
    return rl ? formatFigure(*rl) : std::string(kInfinity);
  };
  return "loss " + formatFigure(t.lossMin) + " to " + formatFigure(t.lossMax) +
         " dB, return loss at least " + least(t.returnLossInMin) + "/" + least(t.returnLossOutMin) +
         " dB";
}

std::string toleranceLine(const pads::PadDesign& d) {
  return "With " + percentText(d.tolerance->percent) + " parts: " + toleranceFigures(*d.tolerance);
}

std::string isolationLine(const pads::PadDesign& d) {
  return "Isolation between two outputs: " + decibelsText(*d.isolation);
}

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

std::vector<std::string> alternativeCells(std::string label, const pads::Alternative& alt,
                                          const ChoiceColumns& columns) {
  std::vector<std::string> cells{std::move(label)};
  for (const std::size_t first : columns.firstResistor) {
    cells.push_back(partValueText(alt.values[first]));
  }
  cells.push_back(formatFigure(alt.figures.loss));
  cells.push_back(returnLossText(alt.figures.in));
  cells.push_back(returnLossText(alt.figures.out));
  return cells;
}

DesignView designView(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  DesignView view;
  view.heading = designHeading(d);
  view.drawing = designDrawing(q);
  addColumns(view, q);
  const bool rated = q.power && !q.package;
  for (const pads::ResistorFigures& r : d.resistors) {
    addResistorRows(view, r, rated);
    view.resistors.push_back(
        {.name = r.name,
         .label = r.standard ? partValueText(*r.standard) : resistanceText(r.exact)});
  }
  if (d.withStandard) view.standardLine = standardValuesLine(d);
  if (d.tolerance) view.toleranceLine = toleranceLine(d);
  // A splitter of two ways prints as it always has; its isolation is in its JSON.
  if (d.isolation && d.request.ways != pads::kFewestWays) view.isolationLine = isolationLine(d);
  if (!d.alternatives.empty()) {
    const ChoiceColumns columns = choiceColumns(q);
    std::vector<std::string> head{""};
    head.insert(head.end(), columns.names.begin(), columns.names.end());
    for (const char* name : {"loss dB", "RL in dB", "RL out dB"}) head.emplace_back(name);
    view.alternatives.push_back(std::move(head));
    for (std::size_t i = 0; i < d.alternatives.size(); ++i) {
      view.alternatives.push_back(
          alternativeCells(std::to_string(i + 1) + ".", d.alternatives[i], columns));
    }
  }
  return view;
}

}  // namespace design
