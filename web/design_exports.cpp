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
#include "design/view.h"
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

// The design's view as JSON, for the page's own table: heading, drawing, the resistors' table
// cell by cell (a row of two cells tells how a value of several parts is made), the lines of
// what the standard values, the tolerance and the outputs give, and the runners-up.
nlohmann::json viewJson(const design::DesignView& view) {
  nlohmann::json rows = nlohmann::json::array();
  for (const design::ViewRow& row : view.rows) rows.push_back(row.cells);
  nlohmann::json labels = nlohmann::json::array();
  for (const design::ResistorLabel& r : view.resistors) {
    labels.push_back({{"name", r.name}, {"label", r.label}});
  }
  return {{"heading", view.heading},
          {"drawing", view.drawing},
          {"columns", view.columns},
          {"rows", rows},
          {"resistors", labels},
          {"standardLine", view.standardLine},
          {"toleranceLine", view.toleranceLine},
          {"isolationLine", view.isolationLine},
          {"alternatives", view.alternatives}};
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
      lastJson = viewJson(design::designView(pads::designPad(plan.request))).dump();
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
