// SPDX-License-Identifier: MIT
#include "cli/design_options.h"

#include <cmath>
#include <map>
#include <optional>

#include "cli/number_reading.h"
#include "cli/quantity_format.h"
#include "pads/formulas.h"

namespace cli {

namespace {

using pads::NetworkKind;

// Printed when the network is missing or unknown. It leaves out the aliases tee and π that
// networkFromName also accepts, so a new network has to be added both here and in that table.
constexpr std::string_view kNetworks = "t, pi, bridged-t, l, h, o or splitter";
constexpr double kLeastLoss = 0.001;        // dB
constexpr double kLargestLoss = 200;        // dB
constexpr double kLeastImpedance = 1e-6;    // ohms
constexpr double kLargestImpedance = 1e12;  // ohms
constexpr double kLargestPower = 1e12;      // W
// The text of the row-limit message in readTable spells this figure out, so the two change
// together.
constexpr int kMostTableRows = 100000;
// How far (dB) a loss asked of the L pad may lie from its minimum: its last printed figure.
constexpr double kLPadSlack = 0.005;

// It throws on every call, and the code below relies on that: after a failed check the callers go
// on to dereference an optional or a pointer without an else branch.
[[noreturn]] void fail(std::string message) {
  throw UsageError{std::move(message)};
}

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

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
  // Only ASCII capitals are lowered, by hand, so the two UTF-8 bytes of π pass through unchanged
  // and still match their key, whatever the locale.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const auto found = kNames.find(lower);
  if (found == kNames.end()) return std::nullopt;
  return found->second;
}

// The options that take a value, with what their value is and an example of one.
struct ValueOption {
  std::string_view name;
  // Used only by readValue. The entries for --series, --table and --format hold a placeholder here
  // and an empty `what`, because their text is fetched with valueOf and interpreted elsewhere.
  Quantity quantity;
  std::string_view what;     // "an impedance"
  // Needed for every entry, even those with an empty `what`: collect prints it when the value is
  // missing.
  std::string_view example;  // "ohms such as 50, 62.5, 4k7 or 1M5"
};
constexpr ValueOption kValueOptions[] = {
    {"--zin", Quantity::Resistance, "an impedance", "ohms such as 50, 62.5, 4k7 or 1M5"},
    {"--zout", Quantity::Resistance, "an impedance", "ohms such as 50, 62.5, 4k7 or 1M5"},
    {"--loss", Quantity::Loss, "a loss", "dB such as 10 or 3,5"},
    {"--pin", Quantity::Power, "a power", "watts such as 100, 250m or 40dBm"},
    {"--pout", Quantity::Power, "a power", "watts such as 1, 250m or 30dBm"},
    {"--power", Quantity::Power, "a power", "watts such as 10, 250m or 40dBm"},
    {"--derate", Quantity::Factor, "a factor", "a number such as 2 or 1.5"},
    {"--series", Quantity::Factor, "", "E6, E12, E24, E48, E96, E192 or none"},
    {"--table", Quantity::Factor, "", "FROM:TO:STEP in dB, such as 1:20:1"},
    {"--format", Quantity::Factor, "", "text, json or csv"},
};

// Returns a pointer into the constant table, or null for a name that is not in it; collect turns
// null into the unknown-option message.
const ValueOption* valueOption(std::string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// The arguments as given, each option once.
struct Given {
  // This and the map hold views of the caller's argument text, not copies, so that text has to
  // outlive the Given.
  std::optional<std::string_view> network;
  std::map<std::string_view, std::string_view> values;  // by option name
  bool minimumLoss = false;
};

// Sorts the arguments in one pass into the network, the --min-loss flag and the raw option texts.
// Only the shape of the command line is judged here; whether a value can be read or makes sense is
// left to the later steps.
Given collect(std::span<const std::string_view> arguments) {
  Given given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone dash, or a dash before a digit or a point, is no option: a stray -3 or -.5 is taken
    // as the network or reported as an unexpected argument. The cast matters because isdigit is
    // undefined for negative char values other than EOF.
    if (!argument.starts_with("-") || argument == "-" ||
        (argument.size() > 1 &&
         (std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.'))) {
      if (given.network) {
        fail("unexpected argument " + quoted(argument) + " after the network " +
             quoted(*given.network) + "; options start with --");
      }
      given.network = argument;
      continue;
    }
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    // The split is at the first equals sign, so --loss=10 gives --loss and 10. With --loss= the
    // value is present but empty, and the next argument is not taken in its place.
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    // Handled before the table lookup because it takes no value and has no entry there.
    if (name == "--min-loss") {
      if (inlineValue) fail("--min-loss takes no value; write --min-loss alone");
      if (given.minimumLoss) fail("--min-loss is given twice; give it once");
      given.minimumLoss = true;
      continue;
    }
    const ValueOption* option = valueOption(name);
    if (!option) {
      fail("unknown option " + quoted(name) +
           "; the options are --zin, --zout, --loss, --min-loss, --pin, --pout, --power, "
           "--series, --derate, --table, --format and --help");
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      // A value may be negative (-3 is read, and then judged), but is never the next option.
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
        fail(std::string(name) + " needs a value: " + std::string(option->example));
      }
      // Advancing i consumes the value; otherwise the next turn of the loop would take it for the
      // network.
      value = arguments[++i];
    }
    // emplace keeps the first entry and reports false for a repeated name, so --loss 3 --loss=3 is
    // refused even though both values agree.
    if (!given.values.emplace(name, value).second) {
      fail(std::string(name) + " is given twice; give it once");
    }
  }
  return given;
}

std::optional<std::string_view> valueOf(const Given& given, std::string_view name) {
  const auto found = given.values.find(name);
  if (found == given.values.end()) return std::nullopt;
  return found->second;
}

// The name must be one of kValueOptions, since the lookup is dereferenced untested; the callers
// pass fixed option names.
double readValue(std::string_view name, std::string_view text) {
  const ValueOption& option = *valueOption(name);
  const std::optional<double> value = readQuantity(text, option.quantity);
  if (!value) {
    fail("cannot read " + quoted(text) + " as " + std::string(option.what) + " for " +
         std::string(name) + "; write " + std::string(option.example));
  }
  return *value;
}

// Empty means only that the option was not given. Text that is given but cannot be read ends in
// fail, so a typing error never turns silently into a default.
std::optional<double> readIfGiven(const Given& given, std::string_view name) {
  if (const auto text = valueOf(given, name)) return readValue(name, *text);
  return std::nullopt;
}

// The bytes are Ω in UTF-8; 4700 comes out as 4.7 kΩ.
std::string ohms(double value) {
  return formatSi(value, "\xCE\xA9");
}
std::string watts(double value) {
  return formatSi(value, "W");
}
std::string decibels(double value) {
  return formatFigure(value) + " dB";
}

// The fallback goes through the same checks as a typed value. Zero and negative values are tested
// before the range so that they get the more specific message; both range limits are themselves
// allowed.
double readImpedance(const Given& given, std::string_view name, double otherwise) {
  const double z = readIfGiven(given, name).value_or(otherwise);
  if (z <= 0) {
    fail(std::string(name) + " must be above 0 \xCE\xA9, not " + formatFigure(z) +
         " \xCE\xA9: an impedance is a positive resistance");
  }
  if (z < kLeastImpedance || z > kLargestImpedance) {
    fail(std::string(name) + " " + ohms(z) +
         " is outside what this designs, 1 \xC2\xB5\xCE\xA9 to 1 T\xCE\xA9");
  }
  return z;
}

// A power that is present is above zero, which the division and the logarithm in readDesignOptions
// depend on. An option left out stays empty and passes both tests.
std::optional<double> readPower(const Given& given, std::string_view name) {
  const std::optional<double> p = readIfGiven(given, name);
  if (p && *p <= 0) {
    fail(std::string(name) + " must be above 0 W, not " + formatFigure(*p) +
         " W; leave it out for no dissipations");
  }
  if (p && *p > kLargestPower) {
    fail(std::string(name) + " " + watts(*p) + " is more than this designs for, at most 1 TW");
  }
  return p;
}

std::string between(double zin, double zout) {
  return "between " + ohms(zin) + " and " + ohms(zout);
}

// The loss for a network that is designed at a loss, judged against the impedances.
void checkLoss(double loss, double zin, double zout, std::string_view source) {
  const double minimum = pads::minimumLoss(zin, zout);
  if (zin == zout && loss <= 0) {
    if (loss == 0) {
      fail("0 dB between equal impedances is a plain wire; ask for a loss above 0 dB");
    }
    fail(decibels(loss) +
         " would be a gain, and a resistive pad only loses; ask for a loss "
         "above 0 dB");
  }
  // The tolerance lets a loss equal to the minimum survive rounding. The message rounds the
  // minimum up so that the printed figure can be typed back: 5.71948 is shown as 5.72, where 5.719
  // would lie below it.
  if (zin != zout && loss < minimum - pads::kMinimumLossTolerance) {
    fail(decibels(loss) + " is below the minimum loss of " + formatFigureUp(minimum) + " dB " +
         between(zin, zout) + "; ask for at least that, or use --min-loss");
  }
  if (loss < kLeastLoss) {
    fail(decibels(loss) + std::string(source) + " is less than this designs, at least 0.001 dB");
  }
  if (loss > kLargestLoss) {
    fail(decibels(loss) + std::string(source) + " is more than this designs, at most 200 dB");
  }
}

struct LossRange {
  double from, to, step;
};
LossRange readTable(std::string_view text) {
  const auto bad = [&text](std::string_view why) {
    fail("--table takes FROM:TO:STEP in dB, such as 1:20:1" + std::string(why) + ", not " +
         quoted(text));
  };
  const std::size_t first = text.find(':');
  // With no first colon, npos is carried over, so the test below covers one missing colon as well
  // as two.
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
    bad("");
  }
  const auto part = [&](std::string_view piece) {
    const std::optional<double> value = readQuantity(piece, Quantity::Loss);
    if (!value) bad("");
    return *value;
  };
  // For 1:20:1 the colons are at 1 and 4, so the pieces are the text before 1, two characters from
  // 2, and the rest from 5.
  const LossRange range{part(text.substr(0, first)),
                        part(text.substr(first + 1, second - first - 1)),
                        part(text.substr(second + 1))};
  // The step has to be known positive before the row limit divides by it. TO equal to FROM is
  // allowed and gives one row.
  if (range.step <= 0) bad(" with a STEP above 0");
  if (range.to < range.from) bad(" with TO not below FROM");
  // Checked before tableLosses converts the quotient to an int and fills a vector of that size.
  if ((range.to - range.from) / range.step >= kMostTableRows) {
    bad(" of at most 100000 rows");
  }
  return range;
}

std::vector<double> tableLosses(const LossRange& range) {
  // The slack rescues quotients that fall just short of a whole number: 0.3 / 0.1 is
  // 2.9999999999999996 in doubles and would lose its last row. A step that does not fit stops
  // short of TO: 1:10:4 gives 9 / 4 = 2.25, so three rows, 1, 5 and 9.
  const int rows = static_cast<int>(std::floor((range.to - range.from) / range.step + 1e-9)) + 1;
  std::vector<double> losses;
  // Each row is computed from FROM rather than from the row before, so rounding errors do not add
  // up down the table.
  for (int i = 0; i < rows; ++i) losses.push_back(range.from + i * range.step);
  return losses;
}

}  // namespace

// Turns the arguments into one design request, or one per table row. The checks run in a fixed
// order and the first that fails throws UsageError, so later steps may rely on what earlier ones
// have established.
DesignOptions readDesignOptions(std::span<const std::string_view> arguments) {
  DesignOptions options;
  // Help is looked for before anything is parsed, so it wins even on a command line that would
  // otherwise be refused.
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
  }
  const Given given = collect(arguments);
  if (!given.network) {
    fail(std::string("design needs a network: ") + std::string(kNetworks) +
         " (see attenuator design --help)");
  }
  const std::optional<NetworkKind> network = networkFromName(*given.network);
  if (!network) {
    fail("unknown network " + quoted(*given.network) + "; choose " + std::string(kNetworks));
  }

  // The zero impedances are overwritten just below; E24 and the derating of 2 stand unless
  // --series or --derate replaces them.
  pads::DesignRequest request{*network, 0, 0, 0, std::nullopt, pads::Series::E24, 2};
  request.impedanceIn = readImpedance(given, "--zin", 50);
  // Without --zout the output takes the input's exact value, so the exact comparisons of zin and
  // zout below see them as equal.
  request.impedanceOut = readImpedance(given, "--zout", request.impedanceIn);
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  if (pads::needsEqualImpedances(*network) && zin != zout) {
    const std::string name = *network == NetworkKind::Splitter
                                 ? std::string("the splitter")
                                 : "a " + std::string(pads::networkKey(*network)) + " pad";
    fail(name + " needs equal impedances, not " + ohms(zin) + " and " + ohms(zout) +
         "; give --zin alone, or the same --zout");
  }

  const std::optional<double> loss = readIfGiven(given, "--loss");
  const std::optional<double> powerIn = readPower(given, "--pin");
  const std::optional<double> powerOut = readPower(given, "--pout");
  const std::optional<double> power = readPower(given, "--power");
  const std::optional<std::string_view> table = valueOf(given, "--table");
  // Past this check powerIn stands for the pair: wherever it is set, powerOut can be dereferenced.
  if (powerIn.has_value() != powerOut.has_value()) {
    fail(std::string(powerIn ? "--pin" : "--pout") + " goes with " +
         (powerIn ? "--pout" : "--pin") +
         " to give the loss from two powers; for the power into the pad alone use --power");
  }
  // The two powers count as one source. --power is not counted, as it sets no loss, so it may
  // accompany any of them and the splitter too.
  const int lossSources =
      (loss ? 1 : 0) + (given.minimumLoss ? 1 : 0) + (powerIn ? 1 : 0) + (table ? 1 : 0);
  if (*network == NetworkKind::Splitter && lossSources > 0) {
    fail("the splitter's loss to each output is fixed at " + formatFigure(pads::splitterLoss()) +
         " dB; leave out --loss, --min-loss, --pin, --pout and --table");
  }
  if (lossSources > 1) {
    fail("give only one of --loss, --min-loss, --pin with --pout, and --table");
  }
  if (powerIn && *powerOut >= *powerIn) {
    fail("--pout (" + watts(*powerOut) + ") must be less than --pin (" + watts(*powerIn) +
         "): a pad only loses power");
  }
  std::optional<double> asked = loss;
  std::string_view source = "";
  if (powerIn) {
    // 100 W in and 1 W out give 20 dB. The check above keeps the ratio over 1 and so the loss
    // positive.
    asked = 10 * std::log10(*powerIn / *powerOut);
    source = " (from --pin and --pout)";
  }
  if (given.minimumLoss && zin == zout) {
    fail(
        "--min-loss needs two different impedances; between equal ones any loss above 0 dB "
        "is possible, so give --loss");
  }

  if (*network == NetworkKind::MinimumLoss) {
    if (zin == zout) {
      fail("an l pad matches two different impedances; give a --zout other than --zin");
    }
    const double minimum = pads::minimumLoss(zin, zout);
    // The slack works both ways: with a minimum of 5.71948 dB, 5.72 is accepted and 5.73 is not.
    // Giving no loss at all is fine for this network.
    if (table || (asked && std::fabs(*asked - minimum) > kLPadSlack)) {
      fail("an l pad works only at its minimum loss of " + formatFigure(minimum) + " dB " +
           between(zin, zout) + "; leave out " + (table ? "--table" : "the loss") +
           " or use --min-loss");
    }
  } else if (*network != NetworkKind::Splitter) {
    if (lossSources == 0) fail("give the loss: --loss DB, --min-loss, or --pin and --pout");
    // For --min-loss and --table `asked` is empty: the first needs no check against the minimum,
    // and the second is checked at its ends further down.
    if (asked) checkLoss(*asked, zin, zout, source);
  }

  // --power takes precedence over --pin; with neither, the request carries no power.
  request.power = power ? power : powerIn;
  if (const auto name = valueOf(given, "--series")) {
    // Tested before the lookup because an empty series means no series in the request, while an
    // empty result from seriesFromName means an unknown name.
    if (*name == "none") {
      request.series = std::nullopt;
    } else {
      request.series = pads::seriesFromName(*name);
      if (!request.series) {
        fail("unknown series " + quoted(*name) +
             " for --series; choose E6, E12, E24, E48, "
             "E96, E192 or none");
      }
    }
  }
  if (const auto derate = readIfGiven(given, "--derate")) {
    if (*derate < 1) {
      fail("--derate must be at least 1, not " + formatFigure(*derate) +
           ": a part run above its rating fails");
    }
    request.derate = *derate;
  }
  if (const auto format = valueOf(given, "--format")) {
    if (*format == "text") {
      options.format = OutputFormat::Text;
    } else if (*format == "json") {
      options.format = OutputFormat::Json;
    } else if (*format == "csv") {
      options.format = OutputFormat::Csv;
    } else {
      fail("unknown format " + quoted(*format) + " for --format; choose text, json or csv");
    }
  }

  if (table) {
    const LossRange range = readTable(*table);
    // Checking the two ends is enough, because checkLoss only compares against fixed limits and
    // the rows lie between them. TO is checked even when the step does not land on it.
    checkLoss(range.from, zin, zout, " (the first of --table)");
    checkLoss(range.to, zin, zout, " (the last of --table)");
    options.table = true;
    // The requests differ only in their loss; everything else was settled above.
    for (const double each : tableLosses(range)) {
      request.loss = each;
      options.designs.push_back(request);
    }
    return options;
  }
  // When neither branch applies, for the splitter or an L pad given without a loss, the request
  // keeps its initial loss of 0.
  if (given.minimumLoss) {
    request.loss = pads::minimumLoss(zin, zout);
  } else if (asked) {
    request.loss = *asked;
  }
  options.designs.push_back(request);
  return options;
}

}  // namespace cli
