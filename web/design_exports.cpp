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
#include "design/text.h"
#include "design/view.h"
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

// The design's view as JSON, for the page's own table: heading, drawing, the resistors' table
// cell by cell (a row of two cells tells how a value of several parts is made), the lines of
// what the standard values, the tolerance and the outputs give, and the runners-up; and the
// text's lines of the parts in a package.
nlohmann::json viewJson(const design::DesignView& view, const std::string& packageParts) {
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
          {"packageParts", packageParts},
          {"alternatives", view.alternatives}};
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
      const pads::PadDesign d = pads::designPad(plan.request);
      const bool inPackage = d.request.package && d.request.power;
      lastJson =
          viewJson(design::designView(d), inPackage ? design::packagePartsText(d) : "").dump();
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
