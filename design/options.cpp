// SPDX-License-Identifier: MIT
#include "design/options.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "design/number_reading.h"
#include "design/option_table.h"
#include "design/quantity_format.h"
#include "design/shortest_decimal.h"
#include "output/echo.h"
#include "pads/formulas.h"
#include "pads/portable_math.h"

namespace design {

using output::escapedForMessage;
using output::quoted;

namespace {

using pads::NetworkKind;

constexpr std::string_view kNetworks = "t, pi, bridged-t, l, h, o or splitter";
constexpr double kLeastLoss = 0.001;        // dB
constexpr double kLargestLoss = 200;        // dB
constexpr double kLeastImpedance = 1e-6;    // ohms
constexpr double kLargestImpedance = 1e12;  // ohms
constexpr double kLeastPower = 1e-12;       // W
constexpr double kLargestPower = 1e12;      // W
constexpr int kMostTableRows = 100000;
// How far (dB) a loss asked of the L pad may lie from its minimum: its last printed figure.
constexpr double kLPadSlack = 0.005;

std::optional<NetworkKind> networkFromName(std::string_view name) {
  static const std::map<std::string_view, NetworkKind> kNames = {
      {"t", NetworkKind::Tee},
      {"tee", NetworkKind::Tee},
      {"pi", NetworkKind::Pi},
      {"\xCF\x80", NetworkKind::Pi},  // π
      {"bridged-t", NetworkKind::BridgedTee},
      {"l", NetworkKind::MinimumLoss},
      {"h", NetworkKind::BalancedTee},
      {"o", NetworkKind::BalancedPi},
      {"splitter", NetworkKind::Splitter}};
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const auto found = kNames.find(lower);
  if (found == kNames.end()) return std::nullopt;
  return found->second;
}

// The arguments as given, each option once.
struct Given {
  std::optional<std::string_view> network;
  std::map<std::string_view, std::string> values;  // by option name, with a unit after a space
  std::set<std::string_view> switches;             // the options that take no value
  bool minimumLoss = false;
};

// The value of the option at arguments[i], inline (--zin=50) or the next argument, with the
// unit after it when that is a word of its own ("--loss 3 dB", "--table 1:20:1 dB"); i moves
// past what it takes.
std::string takeValue(std::span<const std::string_view> arguments, std::size_t& i,
                      const OptionRow& option, std::optional<std::string_view> inlineValue) {
  std::string value;
  if (inlineValue) {
    value = *inlineValue;
  } else {
    // A value may be negative (-3 is read, and then judged), but is never the next option.
    if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
      failUsage(std::string(option.name) + " needs a value: " + valueExample(option));
    }
    value = arguments[++i];
  }
  if ((option.kind == ValueKind::Number || option.kind == ValueKind::Range) &&
      i + 1 < arguments.size()) {
    if (isUnitWord(arguments[i + 1], option.quantity)) {
      value += " " + std::string(arguments[++i]);
    } else if (option.kind == ValueKind::Number &&
               isPrefixedUnitWord(arguments[i + 1], option.quantity)) {
      value += arguments[++i];
    }
  }
  return value;
}

Given collect(std::span<const std::string_view> arguments) {
  Given given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("-") || argument == "-" ||
        (argument.size() > 1 &&
         (std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.'))) {
      if (given.network) {
        failUsage("unexpected argument " + quoted(argument) + " after the network " +
                  quoted(*given.network) + "; options start with --");
      }
      given.network = argument;
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const OptionRow* option = findDesignOption(name);
    if (!option)
      failUsage("unknown option " + quoted(name) + "; the options are " + everyOptionName());
    if (option->kind == ValueKind::None) {
      if (inlineValue) {
        failUsage(std::string(name) + " takes no value; write " + std::string(name) + " alone");
      }
      if (!given.switches.insert(name).second) {
        failUsage(std::string(name) + " is given twice; give it once");
      }
      given.minimumLoss = given.switches.contains("--min-loss");
      continue;
    }
    std::string value = takeValue(arguments, i, *option, inlineValue);
    if (!given.values.emplace(name, std::move(value)).second) {
      failUsage(std::string(name) + " is given twice; give it once");
    }
  }
  return given;
}

std::optional<std::string_view> valueOf(const Given& given, std::string_view name) {
  const auto found = given.values.find(name);
  if (found == given.values.end()) return std::nullopt;
  return found->second;
}

double readValue(std::string_view name, std::string_view text) {
  return readOptionNumber(*findDesignOption(name), text);
}

std::optional<double> readIfGiven(const Given& given, std::string_view name) {
  if (const auto text = valueOf(given, name)) return readValue(name, *text);
  return std::nullopt;
}

// Values the user gave, in a message: "50 Ω", "1 W".
std::string ohms(double value) {
  return formatSiGiven(value, "\xCE\xA9");
}
std::string watts(double value) {
  return formatSiGiven(value, "W");
}

// A value as the user wrote it, with the unit after it when the text ends in a digit:
// "200.0001" is "200.0001 dB", "1.0001T" stays as it is.
std::string asWritten(std::string_view text, std::string_view unit) {
  std::string shown(text);
  if (!shown.empty() &&
      (std::isdigit(static_cast<unsigned char>(shown.back())) || shown.back() == '.')) {
    shown += " " + std::string(unit);
  }
  return shown;
}

// The impedance of `name`; when not given, its default, or else `otherwise`.
double readImpedance(const Given& given, std::string_view name, double otherwise) {
  std::optional<std::string_view> text = valueOf(given, name);
  if (!text && !findDesignOption(name)->defaultText.empty()) {
    text = findDesignOption(name)->defaultText;
  }
  if (!text) return otherwise;
  const double z = readValue(name, *text);
  const std::string shown = asWritten(*text, "\xCE\xA9");
  if (z <= 0) {
    failUsage(std::string(name) + " must be above 0 \xCE\xA9, not " + shown +
              ": an impedance is a positive resistance");
  }
  if (z < kLeastImpedance || z > kLargestImpedance) {
    failUsage(std::string(name) + " " + shown +
              " is outside the impedances designed for, 1 \xC2\xB5\xCE\xA9 to 1 T\xCE\xA9");
  }
  return z;
}

std::optional<double> readPower(const Given& given, std::string_view name) {
  const std::optional<std::string_view> text = valueOf(given, name);
  if (!text) return std::nullopt;
  const double p = readValue(name, *text);
  const std::string shown = asWritten(*text, "W");
  if (p <= 0) {
    failUsage(std::string(name) + " must be above 0 W, not " + shown +
              (name == "--power" ? "; leave it out for no dissipations"
                                 : "; the loss is the ratio of two powers above 0 W"));
  }
  if (p < kLeastPower) {
    failUsage(std::string(name) + " " + shown + " is below the smallest power designed for, 1 pW");
  }
  if (p > kLargestPower) {
    failUsage(std::string(name) + " " + shown + " is above the largest power designed for, 1 TW");
  }
  return p;
}

std::string between(double zin, double zout) {
  const auto [in, out] = formatSiApart(zin, zout, "\xCE\xA9");
  return "between " + in + " and " + out;
}

// A loss to judge: its value, its text as the user wrote it ("200.0001 dB") and how a
// message names it ("--loss 200.0001 dB").
struct AskedLoss {
  double value;
  std::string shown;
  std::string named;
};

// A loss the program worked out, in four figures, or in full where four figures would show
// it on a limit: 200.0000001 is not "200".
std::string workedOut(double loss) {
  std::string text = formatFigure(loss);
  if (text == formatFigure(kLeastLoss) || text == formatFigure(kLargestLoss)) {
    text = shortestDecimal(loss);
  }
  return text + " dB";
}

// Whether `loss` prints as the minimum loss between the impedances does: the minimum as it is
// shown, typed back, is the minimum.
bool showsAsMinimum(double loss, double zin, double zout) {
  return zin != zout && formatFigure(loss) == formatFigure(pads::minimumLoss(zin, zout));
}

// The loss to design at: the minimum itself for a loss that prints as the minimum.
double lossToDesign(double loss, double zin, double zout) {
  return showsAsMinimum(loss, zin, zout) ? pads::minimumLoss(zin, zout) : loss;
}

// The loss for a network that is designed at a loss, judged against the impedances.
void checkLoss(const AskedLoss& loss, double zin, double zout) {
  const double minimum = pads::minimumLoss(zin, zout);
  if (zin == zout && loss.value <= 0) {
    if (loss.value == 0) {
      failUsage("0 dB between equal impedances is a plain wire; ask for a loss above 0 dB");
    }
    failUsage(loss.shown +
              " would be a gain, and a resistive pad only loses; ask for a loss above 0 dB");
  }
  if (zin != zout && loss.value < minimum && !showsAsMinimum(loss.value, zin, zout)) {
    failUsage(loss.shown + " is below the minimum loss of " + formatFigure(minimum) + " dB " +
              between(zin, zout) + "; ask for at least that, or use --min-loss");
  }
  // The minimum, even one below the smallest loss asked of other pads, is what --min-loss gives.
  if (loss.value < kLeastLoss && !showsAsMinimum(loss.value, zin, zout)) {
    failUsage(loss.named + " is below the smallest loss designed, 0.001 dB");
  }
  if (loss.value > kLargestLoss) {
    failUsage(loss.named + " is above the largest loss designed, 200 dB");
  }
}

struct LossRange {
  double from, to, step;
  std::string_view fromText, toText;  // as written
};
LossRange readTable(std::string_view text) {
  const auto bad = [&text](std::string_view why) {
    failUsage("--table takes FROM:TO:STEP in dB, such as 1:20:1" + std::string(why) + ", not " +
              quoted(text));
  };
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
    bad("");
  }
  const auto part = [&](std::string_view piece) {
    if (const std::optional<CommaReadings> readings = commaReadings(piece)) {
      failUsage("the loss " + std::string(piece) + " in --table is ambiguous: write " +
                readings->thousands + " if the comma separates thousands, or " + readings->decimal +
                " if it is a decimal comma");
    }
    const std::optional<double> value = readQuantity(piece, Quantity::Loss);
    if (!value) bad("");
    return *value;
  };
  const std::string_view fromText = text.substr(0, first);
  const std::string_view toText = text.substr(first + 1, second - first - 1);
  const LossRange range{part(fromText), part(toText), part(text.substr(second + 1)), fromText,
                        toText};
  if (range.step <= 0) bad(" with a STEP above 0");
  if (range.to < range.from) bad(" with TO not below FROM");
  if ((range.to - range.from) / range.step >= kMostTableRows) {
    bad(" of at most 100000 rows");
  }
  return range;
}

// The digits after the point of the shortest decimal that reads back as `value`: 0.1 has 1,
// 0.25 has 2, 60 has 0.
int decimalsOf(double value) {
  const int exponent = shortestDigits(value).exponent;
  return exponent < 0 ? -exponent : 0;
}

// FROM + i STEP, each rounded to the decimals of FROM and STEP, so that 0.1:0.5:0.1 gives 0.3
// and not the 0.30000000000000004 of the sum.
std::vector<double> tableLosses(const LossRange& range) {
  const int rows = static_cast<int>(std::floor((range.to - range.from) / range.step + 1e-9)) + 1;
  const int decimals = std::max(decimalsOf(range.from), decimalsOf(range.step));
  // Ten to the decimals is held exactly up to 1e22; beyond, the sum stays as it is.
  constexpr int kMostRoundedDecimals = 22;
  const double scale = pads::powerOfTen(decimals);
  std::vector<double> losses;
  for (int i = 0; i < rows; ++i) {
    const double loss = range.from + i * range.step;
    losses.push_back(decimals <= kMostRoundedDecimals ? std::round(loss * scale) / scale : loss);
  }
  return losses;
}

NetworkKind readNetwork(const Given& given) {
  if (!given.network) {
    failUsage(std::string("design needs a network: ") + std::string(kNetworks) +
              " (see attenuator design --help)");
  }
  const std::optional<NetworkKind> network = networkFromName(*given.network);
  if (!network) {
    failUsage("unknown network " + quoted(*given.network) + "; choose " + std::string(kNetworks));
  }
  return *network;
}

void readImpedances(const Given& given, pads::DesignRequest& request) {
  request.impedanceIn = readImpedance(given, "--zin", 0);
  request.impedanceOut = readImpedance(given, "--zout", request.impedanceIn);
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  const NetworkKind network = request.network;
  if (pads::needsEqualImpedances(network) && zin != zout) {
    const std::string name = network == NetworkKind::Splitter
                                 ? std::string("the splitter")
                                 : "a " + std::string(pads::networkKey(network)) + " pad";
    failUsage(name + " needs equal impedances, not " + ohms(zin) + " and " + ohms(zout) +
              "; give --zin alone, or the same --zout");
  }
}

// The ways the loss and the power may be given, read but not yet judged against the network.
struct LossWays {
  std::optional<double> loss, powerIn, powerOut, power;
  std::optional<std::string_view> table;
  bool minimumLoss = false;
  int count = 0;  // how many ways the loss is given
  std::optional<AskedLoss> asked;
};

LossWays readLossWays(const Given& given, NetworkKind network) {
  LossWays ways;
  ways.loss = readIfGiven(given, "--loss");
  ways.powerIn = readPower(given, "--pin");
  ways.powerOut = readPower(given, "--pout");
  ways.power = readPower(given, "--power");
  ways.table = valueOf(given, "--table");
  ways.minimumLoss = given.minimumLoss;
  if (ways.powerIn.has_value() != ways.powerOut.has_value()) {
    failUsage(std::string(ways.powerIn ? "--pin" : "--pout") + " goes with " +
              (ways.powerIn ? "--pout" : "--pin") +
              " to give the loss from two powers; for the source's available power alone use "
              "--power");
  }
  ways.count = (ways.loss ? 1 : 0) + (ways.minimumLoss ? 1 : 0) + (ways.powerIn ? 1 : 0) +
               (ways.table ? 1 : 0);
  if (network == NetworkKind::Splitter && ways.count > 0) {
    failUsage("the splitter's loss to each output is fixed at " +
              formatFigure(pads::splitterLoss()) +
              " dB; leave out --loss, --min-loss, --pin, --pout and --table");
  }
  if (ways.count > 1)
    failUsage("give only one of --loss, --min-loss, --pin with --pout, and --table");
  if (ways.powerIn && *ways.powerOut >= *ways.powerIn) {
    failUsage("--pout (" + watts(*ways.powerOut) + ") must be less than --pin (" +
              watts(*ways.powerIn) + "): a pad only loses power");
  }
  if (ways.loss) {
    const std::string shown = asWritten(*valueOf(given, "--loss"), "dB");
    ways.asked = AskedLoss{*ways.loss, shown, "--loss " + shown};
  }
  if (ways.powerIn) {
    const double fromPowers = 10 * pads::decimalLog(*ways.powerIn / *ways.powerOut);
    const std::string shown = workedOut(fromPowers);
    ways.asked = AskedLoss{fromPowers, shown, "the loss from --pin and --pout (" + shown + ")"};
  }
  return ways;
}

// The loss given, judged against the network and its impedances.
void checkLossWays(const LossWays& ways, NetworkKind network, double zin, double zout) {
  if (ways.minimumLoss && zin == zout) {
    failUsage(
        "--min-loss needs two different impedances; between equal ones any loss above 0 dB "
        "is possible, so give --loss");
  }
  if (network == NetworkKind::MinimumLoss) {
    if (zin == zout) {
      failUsage("an l pad matches two different impedances; give a --zout other than --zin");
    }
    const double minimum = pads::minimumLoss(zin, zout);
    const bool atMinimum = !ways.asked || showsAsMinimum(ways.asked->value, zin, zout) ||
                           std::fabs(ways.asked->value - minimum) <= kLPadSlack;
    if (ways.table || !atMinimum) {
      failUsage("an l pad works only at its minimum loss of " + formatFigure(minimum) + " dB " +
                between(zin, zout) + "; leave out " + (ways.table ? "--table" : "the loss") +
                " or use --min-loss");
    }
  } else if (network != NetworkKind::Splitter) {
    if (ways.count == 0) failUsage("give the loss: --loss DB, --min-loss, or --pin and --pout");
    if (ways.asked) checkLoss(*ways.asked, zin, zout);
  }
}

// The options read on their own, each from its row: as given, or else its default.
void applyPlainOptions(const Given& given, DesignOptions& options, pads::DesignRequest& request) {
  for (const OptionRow& row : designOptionTable()) {
    if (!row.apply) continue;
    const std::optional<std::string_view> text = valueOf(given, row.name);
    if (text || !row.defaultText.empty()) {
      row.apply(row, text.value_or(row.defaultText), options, request);
    }
  }
}

void addTable(std::string_view text, DesignOptions& options, pads::DesignRequest request) {
  const LossRange range = readTable(text);
  const std::string first = asWritten(range.fromText, "dB");
  const std::string last = asWritten(range.toText, "dB");
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  checkLoss({range.from, first, "the first loss of --table (" + first + ")"}, zin, zout);
  checkLoss({range.to, last, "the last loss of --table (" + last + ")"}, zin, zout);
  options.table = true;
  // As lossToDesign, with the minimum and how it prints worked out once for the whole table.
  const double minimum = pads::minimumLoss(zin, zout);
  const std::string minimumShown = formatFigure(minimum);
  for (const double each : tableLosses(range)) {
    request.loss = zin != zout && formatFigure(each) == minimumShown ? minimum : each;
    options.designs.push_back(request);
  }
}

}  // namespace

void failUsage(std::string_view message) {
  throw UsageError{escapedForMessage(message)};
}

DesignOptions readDesignOptions(std::span<const std::string_view> arguments) {
  DesignOptions options;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
  }
  const Given given = collect(arguments);
  pads::DesignRequest request{readNetwork(given), 0, 0,  0,           std::nullopt,
                              pads::Series::E24,  2, {}, std::nullopt};
  readImpedances(given, request);
  const LossWays ways = readLossWays(given, request.network);
  checkLossWays(ways, request.network, request.impedanceIn, request.impedanceOut);
  request.power = ways.power ? ways.power : ways.powerIn;
  applyPlainOptions(given, options, request);
  if (ways.table) {
    addTable(*ways.table, options, request);
  } else {
    if (ways.minimumLoss) {
      request.loss = pads::minimumLoss(request.impedanceIn, request.impedanceOut);
    } else if (ways.asked) {
      request.loss = lossToDesign(ways.asked->value, request.impedanceIn, request.impedanceOut);
    }
    options.designs.push_back(request);
  }
  return options;
}

}  // namespace design
