// SPDX-License-Identifier: MIT
#include "design/option_table.h"

#include <cmath>
#include <optional>
#include <vector>

#include "design/usage_error.h"
#include "output/echo.h"

namespace design {

using output::quoted;

namespace {

// A message line that fits 80 columns: the usage is wrapped at this width.
constexpr std::size_t kUsageWidth = 79;
// The usage line is wrapped shorter, so that each of its lines holds whole groups.
constexpr std::size_t kSynopsisWidth = 72;
constexpr std::string_view kSynopsisIndent = "      ";
// Where the help of an option starts, and the widest name and value that still leave it there.
constexpr std::size_t kHelpColumn = 22;

constexpr std::string_view kSeriesWords[] = {"E6", "E12", "E24", "E48", "E96", "E192", "none"};
constexpr std::string_view kFormatWords[] = {"text", "json", "csv", "spice", "touchstone"};
constexpr std::string_view kPartsWords[] = {"1", "2"};
constexpr std::string_view kPackageWords[] = {"0201", "0402", "0603", "0805",
                                              "1206", "1210", "2010", "2512"};
constexpr std::string_view kFilmWords[] = {"thick", "thin"};

constexpr std::string_view kOhms = "ohms such as 50, 62.5, 4k7 or 1M5";

using enum ValueKind;
using enum InSynopsis;
constexpr OptionRow kRows[] = {
    {.id = OptionId::Zin,
     .name = "--zin",
     .valueName = "OHMS",
     .help = "source-side impedance (default 50)",
     .defaultText = "50",
     .kind = Number,
     .quantity = Quantity::Resistance,
     .what = "an impedance",
     .example = kOhms},
    {.id = OptionId::Zout,
     .name = "--zout",
     .valueName = "OHMS",
     .help = "load-side impedance (default: the same as --zin)",
     .kind = Number,
     .quantity = Quantity::Resistance,
     .what = "an impedance",
     .example = kOhms},
    {.id = OptionId::Loss,
     .name = "--loss",
     .valueName = "DB",
     .help = "the loss",
     .kind = Number,
     .synopsis = LossWay,
     .quantity = Quantity::Loss,
     .what = "a loss",
     .example = "dB such as 10 or 3,5"},
    {.id = OptionId::MinLoss,
     .name = "--min-loss",
     .help = "the least loss that matches two different impedances",
     .kind = None,
     .synopsis = LossWay},
    {.id = OptionId::Pin,
     .name = "--pin",
     .valueName = "POWER",
     .help = "the loss from two powers, 10 log10(pin / pout); without\n"
             "--power, --pin is also the available power of the source",
     .kind = Number,
     .synopsis = LossWay,
     .quantity = Quantity::Power,
     .what = "a power",
     .example = "watts such as 100, 250m or 40dBm"},
    {.id = OptionId::Pout,
     .name = "--pout",
     .valueName = "POWER",
     .kind = Number,
     .synopsis = WithPrevious,
     .quantity = Quantity::Power,
     .what = "a power",
     .example = "watts such as 1, 250m or 30dBm"},
    {.id = OptionId::Power,
     .name = "--power",
     .valueName = "POWER",
     .help = "the available power of a source of --zin ohms, for\n"
             "dissipations and ratings: the exact pad takes all of it;\n"
             "the standard values take what that source gives them",
     .kind = Number,
     .quantity = Quantity::Power,
     .what = "a power",
     .example = "watts such as 10, 250m or 40dBm"},
    {.id = OptionId::Series,
     .name = "--series",
     .valueName = "NAME",
     // The one description of the choice of standard values: the manual page and the
     // README give all but its first sentence word for word.
     .help = "the standard values to round to (default E24); none for\n"
             "exact values only. Of every combination of each resistor's two standard values "
             "below its exact value and two above it (and the exact value when it is standard), "
             "with mirror resistors of a symmetric pad kept equal, the one chosen has the least "
             "score, the larger of its loss error over --loss-tolerance and its worse reflection "
             "over that of --min-return-loss, as measured in the circuit; ties go to the smaller "
             "loss error, then to the better match. The loss and the return losses of the "
             "standard values are those a network analyser shows, with each port referred to its "
             "own impedance: -20 log10 of |S21|, |S11| and |S22|.",
     .defaultText = "E24",
     .kind = Word,
     .what = "series",
     .words = kSeriesWords},
    {.id = OptionId::Derate,
     .name = "--derate",
     .valueName = "FACTOR",
     .help = "a rating is at least FACTOR times the dissipation\n"
             "(1 to 100, default 2); ratings go from 1/16 W to 1 kW",
     .defaultText = "2",
     .kind = Number,
     .what = "a factor",
     .example = "a number such as 2 or 1.5"},
    {.id = OptionId::LossTolerance,
     .name = "--loss-tolerance",
     .valueName = "DB",
     .help = "the loss error that weighs as much as the return-loss goal (default 0.3); 0.1 "
             "holds the loss closer at the cost of the match",
     .defaultText = "0.3",
     .kind = Number,
     .quantity = Quantity::Loss,
     .what = "a loss",
     .example = "dB such as 0.1 or 0,05"},
    {.id = OptionId::MinReturnLoss,
     .name = "--min-return-loss",
     .valueName = "DB",
     .help = "the return-loss goal at the worse port (default 30)",
     .defaultText = "30",
     .kind = Number,
     .quantity = Quantity::Loss,
     .what = "a return loss",
     .example = "dB such as 30 or 20"},
    {.id = OptionId::Parts,
     .name = "--parts",
     .valueName = "N",
     .help = "1 (default) standard part a resistor, or 2: the nearer of\n"
             "one part and two in series or in parallel",
     .defaultText = "1",
     .kind = Word,
     .what = "number of parts",
     .words = kPartsWords},
    {.id = OptionId::Alternatives,
     .name = "--alternatives",
     .valueName = "N",
     .help = "also the next N choices by the same rule (0 to 20, default 0)",
     .defaultText = "0",
     .kind = Number,
     .what = "a count",
     .example = "a whole number such as 3"},
    {.id = OptionId::Tolerance,
     .name = "--tolerance",
     .valueName = "PERCENT",
     .help = "the lowest and highest loss and the lowest return losses\n"
             "over every corner of parts of +/-PERCENT, such as 1 or 5",
     .kind = Number,
     .quantity = Quantity::Percent,
     .what = "a tolerance",
     .example = "a percentage such as 1, 2 or 5"},
    {.id = OptionId::Ways,
     .name = "--ways",
     .valueName = "N",
     .help = "the splitter's outputs, 2 (default) to 16: a star of N+1 arms of Z(N-1)/(N+1), "
             "20 log10 N dB to each output and between two",
     .kind = Number,
     .what = "a count",
     .example = "a whole number such as 4"},
    {.id = OptionId::Package,
     .name = "--package",
     .valueName = "SIZE",
     .help = "build of chip resistors of this size, rated at --ambient; with a power, each "
             "position becomes as many equal parts in series or in parallel as its dissipation "
             "needs (up to 16), with each part's margin and film temperature, and each "
             "resistor's dissipation with the output open and shorted",
     .kind = Word,
     .what = "package",
     .words = kPackageWords},
    {.id = OptionId::Film,
     .name = "--film",
     .valueName = "FILM",
     .help = "the film of --package: thick (default), 50 mW to 1 W at 70 \u00B0C and none at "
             "155 \u00B0C, or thin, 63 to 500 mW (0402 to 2512) and none at 125 \u00B0C",
     .kind = Word,
     .what = "film",
     .words = kFilmWords},
    {.id = OptionId::Ambient,
     .name = "--ambient",
     .valueName = "DEGC",
     .help = "the temperature around the parts of --package (default 25); above 70 "
             "\u00B0C their rating falls on a line to none",
     .kind = Number,
     .quantity = Quantity::Temperature,
     .what = "a temperature",
     .example = "degrees Celsius such as 25, 85 or -40"},
    {.id = OptionId::PartInductance,
     .name = "--part-inductance",
     .valueName = "HENRY",
     .help = "each part's series inductance in place of the package's, for --frequency and "
             "--format spice",
     .kind = Number,
     .quantity = Quantity::Inductance,
     .what = "an inductance",
     .example = "henries such as 0.4n or 400p"},
    {.id = OptionId::PartCapacitance,
     .name = "--part-capacitance",
     .valueName = "FARAD",
     .help = "each part's capacitance across it in place of the package's, for --frequency "
             "and --format spice",
     .kind = Number,
     .quantity = Quantity::Capacitance,
     .what = "a capacitance",
     .example = "farads such as 0.05p or 50f"},
    {.id = OptionId::PadCapacitance,
     .name = "--pad-capacitance",
     .valueName = "FARAD",
     .help = "each pad's capacitance to ground in place of the package's, for --frequency "
             "and --format spice",
     .kind = Number,
     .quantity = Quantity::Capacitance,
     .what = "a capacitance",
     .example = "farads such as 0.03p or 30f"},
    {.id = OptionId::Table,
     .name = "--table",
     .valueName = "FROM:TO:STEP",
     .help = "one design a loss, from FROM to TO dB in steps of STEP",
     .kind = Range,
     .quantity = Quantity::Loss,
     .example = "FROM:TO:STEP in dB, such as 1:20:1"},
    {.id = OptionId::Frequency,
     .name = "--frequency",
     .valueName = "FROM:TO[:POINTS]",
     .help = "the S-parameters of the parts with their parasitics\n"
             "from FROM to TO Hz at POINTS frequencies (default 201,\n"
             "at most 10001) spaced logarithmically, such as 1M:6G;\n"
             "needs --package or all three parasitics",
     .kind = Range,
     .quantity = Quantity::Frequency,
     .example = "FROM:TO[:POINTS] in hertz, such as 1M:6G or 1M:6G:201"},
    {.id = OptionId::Flatness,
     .name = "--flatness",
     .valueName = "DB",
     .help = "the usable bandwidth's loss: within +/-DB of its value\n"
             "at DC (default 0.5)",
     .defaultText = "0.5",
     .kind = Number,
     .quantity = Quantity::Loss,
     .what = "a flatness",
     .example = "dB such as 0.5 or 0,1"},
    {.id = OptionId::BandwidthReturnLoss,
     .name = "--bandwidth-return-loss",
     .valueName = "DB",
     .help = "the usable bandwidth's return loss: at least DB at\n"
             "every port (default 20)",
     .defaultText = "20",
     .kind = Number,
     .quantity = Quantity::Loss,
     .what = "a return loss",
     .example = "dB such as 20 or 14"},
    {.id = OptionId::Format,
     .name = "--format",
     .valueName = "FORMAT",
     .help = "text (default), json, csv, spice (a SPICE subcircuit) or\n"
             "touchstone (the sweep of --frequency: .s2p, .s3p ...)",
     .defaultText = "text",
     .kind = Word,
     .what = "format",
     .words = kFormatWords},
    {.id = OptionId::Bench,
     .name = "--bench",
     .help = "with --format spice: a whole ngspice deck, its sources,\n"
             "loads, each part's dissipation and the sweep",
     .kind = None},
    {.id = OptionId::Help,
     .name = "--help",
     .help = "this text",
     .kind = None,
     .synopsis = UsageLineOfItsOwn},
};

constexpr bool inIdOrder() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    if (static_cast<std::size_t>(kRows[i].id) != i) return false;
  }
  return std::size(kRows) == kOptionCount;
}
static_assert(inIdOrder(), "one row an option, in the order of OptionId");

// `text` wrapped at `width` columns; each line after the first starts with `indent`, and
// the first is taken to start at column `column`.
std::string wrapped(std::string_view text, std::size_t column, std::size_t width,
                    std::string_view indent) {
  std::string result;
  std::size_t at = column;
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (!lineStart && at + 1 + word.size() > width) {
      result += "\n";
      result += indent;
      at = indent.size();
      lineStart = true;
    }
    if (!lineStart) {
      result += ' ';
      ++at;
    }
    result += word;
    at += word.size();
    lineStart = false;
  }
  return result;
}

// "--zin OHMS", or for a Word option "--series E6|E12|…|none".
std::string synopsisItem(const OptionRow& row) {
  std::string item(row.name);
  if (row.kind == Word) {
    for (std::size_t i = 0; i < row.words.size(); ++i) {
      item += i == 0 ? ' ' : '|';
      item += row.words[i];
    }
  } else if (!row.valueName.empty()) {
    item += " " + std::string(row.valueName);
  }
  return item;
}

// The items of the usage line after NETWORK, each kept whole when the line is wrapped: the
// spaces inside an item are held as "\x1f" until then.
std::string synopsisItems() {
  std::string items;
  std::string lossWays;
  const auto add = [&items](std::string item) {
    for (char& c : item) {
      if (c == ' ') c = '\x1f';
    }
    items += " " + item;
  };
  const std::span<const OptionRow> rows = designOptionTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    std::string item = synopsisItem(row);
    while (i + 1 < rows.size() && rows[i + 1].synopsis == WithPrevious) {
      item += " " + synopsisItem(rows[++i]);
    }
    if (row.synopsis == Optional) add("[" + item + "]");
    if (row.synopsis == LossWay) {
      const bool groupEnds = i + 1 >= rows.size() || rows[i + 1].synopsis != LossWay;
      lossWays += (lossWays.empty() ? "" : " | ") + item;
      if (groupEnds) add("(" + lossWays + ")");
    }
  }
  return items;
}

}  // namespace

std::span<const OptionRow> designOptionTable() {
  return kRows;
}

const OptionRow& designOption(OptionId id) {
  return kRows[static_cast<std::size_t>(id)];
}

const OptionRow* findDesignOption(std::string_view name) {
  for (const OptionRow& row : kRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

double readOptionNumber(const OptionRow& row, std::string_view text) {
  if (const std::optional<CommaReadings> readings = commaReadings(text)) {
    failUsage(std::string(row.name) + " " + std::string(text) + " is ambiguous: write " +
              readings->thousands + " if the comma separates thousands, or " + readings->decimal +
              " if it is a decimal comma");
  }
  const std::optional<double> value = readQuantity(text, row.quantity);
  if (!value) {
    failUsage("cannot read " + quoted(text) + " as " + std::string(row.what) + " for " +
              std::string(row.name) + "; write " + std::string(row.example));
  }
  return *value;
}

void failUnknownWord(const OptionRow& row, std::string_view text) {
  failUsage("unknown " + std::string(row.what) + " " + quoted(text) + " for " +
            std::string(row.name) + "; choose " + listInWords(row.words, "or"));
}

std::string listInWords(std::span<const std::string_view> words, std::string_view last) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? " " + std::string(last) + " " : ", ";
    list += words[i];
  }
  return list;
}

std::string valueExample(const OptionRow& row) {
  if (row.kind == Word) return listInWords(row.words, "or");
  return std::string(row.example);
}

std::string everyOptionName() {
  std::vector<std::string_view> names;
  for (const OptionRow& row : kRows) names.push_back(row.name);
  return listInWords(names, "and");
}

std::string designSynopsis() {
  std::string items =
      wrapped("attenuator design NETWORK" + synopsisItems(), 2, kSynopsisWidth, kSynopsisIndent);
  for (char& c : items) {
    if (c == '\x1f') c = ' ';
  }
  std::string synopsis = "  " + items + "\n";
  for (const OptionRow& row : kRows) {
    if (row.synopsis == UsageLineOfItsOwn)
      synopsis += "  attenuator design " + synopsisItem(row) + "\n";
  }
  return synopsis;
}

std::string designOptionHelp() {
  const std::string indent(kHelpColumn, ' ');
  std::string help;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const OptionRow& row = kRows[i];
    if (row.synopsis == WithPrevious) continue;
    std::string heading = "  " + std::string(row.name);
    if (!row.valueName.empty()) heading += " " + std::string(row.valueName);
    for (std::size_t next = i + 1; next < std::size(kRows) && kRows[next].synopsis == WithPrevious;
         ++next) {
      heading += " " + std::string(kRows[next].name) + " " + std::string(kRows[next].valueName);
    }
    if (heading.size() + 2 <= kHelpColumn) {
      help += heading + std::string(kHelpColumn - heading.size(), ' ');
    } else {
      help += heading + "\n" + indent;
    }
    std::string_view lines = row.help;
    for (bool first = true; !lines.empty() || first; first = false) {
      const std::size_t end = lines.find('\n');
      if (!first) help += indent;
      help += wrapped(lines.substr(0, end), kHelpColumn, kUsageWidth, indent) + "\n";
      lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
  }
  return help;
}

}  // namespace design
