// SPDX-License-Identifier: MIT
// The design command for pages and for node: the same words as `attenuator design`, the same
// output, and the pieces of its text for a page's own table.

#include <emscripten.h>

#include <array>
#include <new>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <streambuf>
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

// Each piece of the output as it is written, to the script that called: its bytes stay valid
// only during the call. The script answers 0 when it wants no more (its own limit is passed,
// or its callback failed), and the design then stops as on a failed write.
EM_JS(int, attenuatorTakeOutput, (const char* bytes, int length),
      { return Module.attenuatorTakeOutput(bytes, length); });

namespace {

std::string lastErrors;
std::string lastJson;

// The design's output, handed to the script in pieces of 64 kB, so that the module's memory
// holds one piece and not the whole output (a WebAssembly memory never shrinks again).
class PieceBuffer final : public std::streambuf {
 public:
  PieceBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

 protected:
  int_type overflow(int_type c) override {
    if (!handOver()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return handOver() ? 0 : -1; }

 private:
  bool handOver() {
    const auto length = static_cast<int>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (refused_) return false;
    if (length > 0 && attenuatorTakeOutput(buffer_.data(), length) == 0) refused_ = true;
    return !refused_;
  }

  std::array<char, 65536> buffer_;
  bool refused_ = false;
};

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
  view["drawing"] = design::schematicText(q);
  const std::string series = q.series ? std::string(pads::seriesName(*q.series)) : "";
  std::vector<std::string> columns{"Resistor", "Exact"};
  if (q.series) columns.push_back(series);
  if (q.power) {
    columns.emplace_back("Dissipation");
    if (q.series) columns.push_back("with " + series);
    // In a package the parts are rated by it, below the table.
    if (!q.package) columns.push_back(design::ratingHeading(q.derate));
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
      if (!q.package) row.push_back(design::ratingCell(r));
    }
    rows.push_back(row);
    const double shown = r.standard ? *r.standard : r.exact;
    labels.push_back(
        {{"name", r.name},
         {"label", r.standard ? design::partValueText(shown) : design::resistanceText(shown)}});
    if (r.connection == pads::Connection::Single) continue;
    rows.push_back(std::vector<std::string>{"", design::partsText(r)});
    for (const pads::PartFigures& part : r.parts) {
      if (!r.powerExact || q.package) break;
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
  view["isolationLine"] = d.isolation ? design::isolationLine(d) : "";
  view["packageParts"] = q.package && q.power ? design::packagePartsText(d) : "";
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

// `attenuator design WORDS…`: returns the exit status; the output goes to the script through
// attenuatorTakeOutput as it is written, and the errors are read with attenuatorErrors.
EMSCRIPTEN_KEEPALIVE int attenuatorDesign(int count, const char* const* words) {
  lastErrors.clear();
  try {
    PieceBuffer pieces;
    std::ostream out(&pieces);
    std::ostringstream err;
    const std::vector<std::string_view> arguments = wordsOf(count, words);
    const int status = design::runDesign(arguments, out, err);
    lastErrors = err.str();
    return status;
  } catch (const std::bad_alloc&) {
    lastErrors = "attenuator: out of memory\n";
    return 1;
  }
}

EMSCRIPTEN_KEEPALIVE const char* attenuatorErrors() {
  return lastErrors.c_str();
}

// The design of WORDS… (one design, not a table) cell by cell as JSON, or "null" when the
// words are not a design (the message is then in attenuatorErrors).
EMSCRIPTEN_KEEPALIVE const char* attenuatorDesignView(int count, const char* const* words) {
  lastErrors.clear();
  design::DesignPlan plan;
  try {
    const std::vector<std::string_view> arguments = wordsOf(count, words);
    plan = design::readDesignPlan(std::span(arguments).subspan(1));
    if (plan.help || plan.table) {
      lastJson = "null";
    } else {
      lastJson = designView(pads::designPad(plan.request)).dump();
    }
  } catch (const pads::TooManyParts& error) {
    lastErrors = "attenuator: " + design::tooManyPartsMessage(plan.request, error) + "\n";
    lastJson = "null";
  } catch (const design::UsageError& error) {
    lastErrors = "attenuator: " + error.message + "\n";
    lastJson = "null";
  } catch (const std::bad_alloc&) {
    lastErrors = "attenuator: out of memory\n";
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
