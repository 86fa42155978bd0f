// SPDX-License-Identifier: MIT
// The design command for pages and for node: the same words as `attenuator design`, the same
// output, and the pieces of its text for a page's own table.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/command.h"
#include "design/networks.h"
#include "design/option_table.h"
#include "design/options.h"
#include "design/quantity_format.h"
#include "design/text.h"
#include "pads/network.h"
#include "pads/series.h"

namespace {

std::string lastOutput;
std::string lastErrors;
std::string lastJson;

std::vector<std::string_view> wordsOf(int count, const char* const* words) {
  std::vector<std::string_view> arguments{"design"};
  for (int i = 0; i < count; ++i) arguments.emplace_back(words[i]);
  return arguments;
}

// The figures of writeText, cell by cell: heading, drawing, the resistors' table (a row for
// how a two-part value is made, and one a part), the lines of what the standard values and
// the tolerance give, and the runners-up.
nlohmann::json designView(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  nlohmann::json view;
  view["heading"] = design::designHeading(d);
  view["drawing"] = std::string(design::networkDrawing(q.network, q.impedanceIn, q.impedanceOut));
  const std::string series = q.series ? std::string(pads::seriesName(*q.series)) : "";
  std::vector<std::string> columns{"Resistor", "Exact"};
  if (q.series) columns.push_back(series);
  if (q.power) {
    columns.emplace_back("Dissipation");
    if (q.series) columns.push_back("with " + series);
    columns.push_back(design::ratingHeading(q.derate));
  }
  view["columns"] = columns;
  nlohmann::json rows = nlohmann::json::array();
  nlohmann::json labels = nlohmann::json::array();
  for (const pads::ResistorFigures& r : d.resistors) {
    std::vector<std::string> row{r.name, design::resistanceText(r.exact)};
    if (r.standard) row.push_back(design::partValueText(*r.standard));
    if (r.powerExact) {
      row.push_back(design::formatSi(*r.powerExact, "W"));
      if (r.powerStandard) row.push_back(design::formatSi(*r.powerStandard, "W"));
      row.push_back(design::ratingCell(r));
    }
    rows.push_back(row);
    const double shown = r.standard ? *r.standard : r.exact;
    labels.push_back(
        {{"name", r.name},
         {"label", r.standard ? design::partValueText(shown) : design::resistanceText(shown)}});
    if (r.connection == pads::Connection::Single) continue;
    rows.push_back(std::vector<std::string>{"", design::partsText(r)});
    for (const pads::PartFigures& part : r.parts) {
      if (!r.powerExact) break;
      std::vector<std::string> partRow{"", "", design::partValueText(part.value), ""};
      if (part.powerStandard) partRow.push_back(design::formatSi(*part.powerStandard, "W"));
      partRow.push_back(part.rating ? design::formatSiGiven(*part.rating, "W") : "over 1 kW");
      rows.push_back(partRow);
    }
  }
  view["rows"] = rows;
  view["resistors"] = labels;
  view["standardLine"] = d.withStandard ? design::standardValuesLine(d) : "";
  view["toleranceLine"] = d.tolerance ? design::toleranceLine(d) : "";
  nlohmann::json alternatives = nlohmann::json::array();
  if (!d.alternatives.empty()) {
    const design::ChoiceColumns choices = design::choiceColumns(q);
    std::vector<std::string> head{""};
    head.insert(head.end(), choices.names.begin(), choices.names.end());
    for (const char* name : {"loss dB", "RL in dB", "RL out dB"}) head.emplace_back(name);
    alternatives.push_back(head);
    for (std::size_t i = 0; i < d.alternatives.size(); ++i) {
      const pads::Alternative& alt = d.alternatives[i];
      std::vector<std::string> row{std::to_string(i + 1) + "."};
      for (const std::size_t first : choices.firstResistor) {
        row.push_back(design::partValueText(alt.values[first]));
      }
      row.push_back(design::formatFigure(alt.figures.loss));
      row.push_back(design::returnLossText(alt.figures.in));
      row.push_back(design::returnLossText(alt.figures.out));
      alternatives.push_back(row);
    }
  }
  view["alternatives"] = alternatives;
  return view;
}

}  // namespace

extern "C" {

// `attenuator design WORDS…`: returns the exit status; the output and the errors are read
// with attenuatorOutput and attenuatorErrors.
EMSCRIPTEN_KEEPALIVE int attenuatorDesign(int count, const char* const* words) {
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string_view> arguments = wordsOf(count, words);
  const int status = design::runDesign(arguments, out, err);
  lastOutput = out.str();
  lastErrors = err.str();
  return status;
}

EMSCRIPTEN_KEEPALIVE const char* attenuatorOutput() {
  return lastOutput.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* attenuatorErrors() {
  return lastErrors.c_str();
}

// The design of WORDS… (one design, not a table) cell by cell as JSON, or "null" when the
// words are not a design (the message is then in attenuatorErrors).
EMSCRIPTEN_KEEPALIVE const char* attenuatorDesignView(int count, const char* const* words) {
  const std::vector<std::string_view> arguments = wordsOf(count, words);
  lastErrors.clear();
  try {
    const design::DesignPlan plan = design::readDesignPlan(std::span(arguments).subspan(1));
    if (plan.help || plan.table) {
      lastJson = "null";
    } else {
      lastJson = designView(pads::designPad(plan.request)).dump();
    }
  } catch (const design::UsageError& error) {
    lastErrors = "attenuator: " + error.message + "\n";
    lastJson = "null";
  }
  return lastJson.c_str();
}

// Every option of the command and every network, as JSON, for a form built from them.
EMSCRIPTEN_KEEPALIVE const char* attenuatorOptionTable() {
  static const std::string table = [] {
    nlohmann::json options = nlohmann::json::array();
    for (const design::OptionRow& row : design::designOptionTable()) {
      static constexpr const char* kKinds[] = {"switch", "number", "word", "range"};
      nlohmann::json words = nlohmann::json::array();
      for (const std::string_view word : row.words) words.push_back(std::string(word));
      options.push_back({{"name", std::string(row.name)},
                         {"valueName", std::string(row.valueName)},
                         {"help", std::string(row.help)},
                         {"defaultText", std::string(row.defaultText)},
                         {"kind", kKinds[static_cast<int>(row.kind)]},
                         {"lossWay", row.synopsis == design::InSynopsis::LossWay ||
                                         row.synopsis == design::InSynopsis::WithPrevious},
                         {"example", std::string(row.example)},
                         {"words", words}});
    }
    nlohmann::json networks = nlohmann::json::array();
    for (const design::NetworkNames& network : design::designNetworks()) {
      networks.push_back({{"key", std::string(network.name)},
                          {"title", std::string(network.title)},
                          {"equalImpedancesOnly", pads::needsEqualImpedances(network.kind)}});
    }
    return nlohmann::json{{"options", options}, {"networks", networks}}.dump();
  }();
  return table.c_str();
}
}
