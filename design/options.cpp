// SPDX-License-Identifier: MIT
#include "design/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "design/networks.h"
#include "design/number_reading.h"
#include "design/option_table.h"
#include "design/quantity_format.h"
#include "design/shortest_decimal.h"
#include "design/sweep_reading.h"
#include "output/echo.h"
#include "pads/exact_double.h"
#include "pads/formulas.h"
#include "pads/packages.h"
#include "pads/portable_math.h"
#include "pads/series.h"

namespace design {

using output::quoted;

namespace {

using pads::NetworkKind;
using enum OptionId;

constexpr double kLeastLoss = 0.001;        // dB
constexpr double kLargestLoss = 200;        // dB
constexpr double kLeastImpedance = 1e-6;    // ohms
constexpr double kLargestImpedance = 1e12;  // ohms
constexpr double kLeastPower = 1e-12;       // W
constexpr double kLargestPower = 1e12;      // W
constexpr int kMostTableRows = 100000;
// How far (dB) a loss asked of the L pad may lie from its minimum: its last printed figure.
constexpr double kLPadSlack = 0.005;

// The arguments as given, each option once.
struct Given {
  std::optional<std::string_view> network;
  // By option: its value, with a unit after a space; empty for a switch given.
  std::array<std::optional<std::string>, kOptionCount> values;

  const std::optional<std::string>& operator[](OptionId id) const {
    return values[static_cast<std::size_t>(id)];
  }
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
    std::optional<std::string>& slot = given.values[static_cast<std::size_t>(option->id)];
    if (option->kind == ValueKind::None) {
      if (inlineValue) {
        failUsage(std::string(name) + " takes no value; write " + std::string(name) + " alone");
      }
      if (slot) failUsage(std::string(name) + " is given twice; give it once");
      slot.emplace();
      continue;
    }
    std::string value = takeValue(arguments, i, *option, inlineValue);
    if (slot) failUsage(std::string(name) + " is given twice; give it once");
    slot = std::move(value);
  }
  return given;
}

std::optional<std::string_view> valueOf(const Given& given, OptionId id) {
  if (const std::optional<std::string>& value = given[id]) return *value;
  return std::nullopt;
}

double readValue(OptionId id, std::string_view text) {
  return readOptionNumber(designOption(id), text);
}

std::optional<double> readIfGiven(const Given& given, OptionId id) {
  if (const auto text = valueOf(given, id)) return readValue(id, *text);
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

// The impedance of option `id`; when not given, its default, or else `otherwise`.
double readImpedance(const Given& given, OptionId id, double otherwise) {
  const OptionRow& row = designOption(id);
  const std::string_view name = row.name;
  std::optional<std::string_view> text = valueOf(given, id);
  if (!text && !row.defaultText.empty()) text = row.defaultText;
  if (!text) return otherwise;
  const double z = readValue(id, *text);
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

std::optional<double> readPower(const Given& given, OptionId id) {
  const std::string_view name = designOption(id).name;
  const std::optional<std::string_view> text = valueOf(given, id);
  if (!text) return std::nullopt;
  const double p = readValue(id, *text);
  const std::string shown = asWritten(*text, "W");
  if (p <= 0) {
    failUsage(std::string(name) + " must be above 0 W, not " + shown +
              (id == Power ? "; leave it out for no dissipations"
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

NetworkKind readNetwork(const Given& given) {
  if (!given.network) {
    failUsage("design needs a network: " + networkNameList() + " (see attenuator design --help)");
  }
  const std::optional<NetworkKind> network = networkNamed(*given.network);
  if (!network) {
    failUsage("unknown network " + quoted(*given.network) + "; choose " + networkNameList());
  }
  return *network;
}

void readImpedances(const Given& given, pads::DesignRequest& request) {
  request.impedanceIn = readImpedance(given, Zin, 0);
  request.impedanceOut = readImpedance(given, Zout, request.impedanceIn);
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  const NetworkKind network = request.network;
  if (pads::needsEqualImpedances(network) && zin != zout) {
    const std::string name = network == NetworkKind::Splitter
                                 ? std::string("the splitter")
                                 : "a " + std::string(networkName(network)) + " pad";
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
  ways.loss = readIfGiven(given, Loss);
  ways.powerIn = readPower(given, Pin);
  ways.powerOut = readPower(given, Pout);
  ways.power = readPower(given, Power);
  ways.table = valueOf(given, Table);
  ways.minimumLoss = given[MinLoss].has_value();
  if (ways.powerIn.has_value() != ways.powerOut.has_value()) {
    failUsage(std::string(ways.powerIn ? "--pin" : "--pout") + " goes with " +
              (ways.powerIn ? "--pout" : "--pin") +
              " to give the loss from two powers; for the source's available power alone use "
              "--power");
  }
  ways.count = (ways.loss ? 1 : 0) + (ways.minimumLoss ? 1 : 0) + (ways.powerIn ? 1 : 0) +
               (ways.table ? 1 : 0);
  if (network == NetworkKind::Splitter && ways.count > 0) {
    // The loss of the ways asked, where they can be read; --ways itself is judged later.
    int outputs = pads::kFewestWays;
    if (const auto text = valueOf(given, OptionId::Ways)) {
      const std::optional<double> n = readQuantity(*text, Quantity::Factor);
      if (n && *n >= pads::kFewestWays && *n <= pads::kMostWays && *n == std::floor(*n)) {
        outputs = static_cast<int>(*n);
      }
    }
    failUsage("the splitter's loss to each output is fixed at " +
              formatFigure(pads::splitterLoss(outputs)) +
              " dB; leave out --loss, --min-loss, --pin, --pout and --table");
  }
  if (ways.count > 1)
    failUsage("give only one of --loss, --min-loss, --pin with --pout, and --table");
  if (ways.powerIn && *ways.powerOut >= *ways.powerIn) {
    failUsage("--pout (" + watts(*ways.powerOut) + ") must be less than --pin (" +
              watts(*ways.powerIn) + "): a pad only loses power");
  }
  if (ways.loss) {
    const std::string shown = asWritten(*valueOf(given, Loss), "dB");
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

void applySeries(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                 pads::DesignRequest& request) {
  if (text == "none") {
    request.series = std::nullopt;
    return;
  }
  request.series = pads::seriesFromName(text);
  if (!request.series) failUnknownWord(row, text);
}

void applyDerate(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                 pads::DesignRequest& request) {
  // No rating is above 1 kW, so a factor above 100 buys nothing.
  constexpr double kLargestDerate = 100;
  const double derate = readOptionNumber(row, text);
  if (derate < 1) {
    failUsage("--derate must be at least 1, not " + std::string(text) +
              ": a part run above its rating fails");
  }
  if (derate > kLargestDerate) {
    failUsage("--derate must be at most 100, not " + std::string(text) +
              ": no rating is above 1 kW anyway");
  }
  request.derate = derate;
}

void applyFormat(const OptionRow& row, std::string_view written, DesignPlan& plan,
                 pads::DesignRequest& /*request*/) {
  // JSON and json alike, as the series' names are read in either case.
  std::string text(written);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "text") {
    plan.format = OutputFormat::Text;
  } else if (text == "json") {
    plan.format = OutputFormat::Json;
  } else if (text == "csv") {
    plan.format = OutputFormat::Csv;
  } else if (text == "spice") {
    plan.format = OutputFormat::Spice;
  } else if (text == "touchstone") {
    plan.format = OutputFormat::Touchstone;
  } else {
    failUnknownWord(row, written);
  }
}

// A loss goal finer than this is below what any part's tolerance holds.
constexpr double kFinestLossTolerance = 1e-6;
constexpr double kMostReturnLoss = 200;
constexpr int kMostAlternatives = 20;
// Percent: at 100 % a part may be 0 ohms.
constexpr double kMostTolerance = 50;

void applyLossTolerance(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                        pads::DesignRequest& request) {
  const double tolerance = readOptionNumber(row, text);
  if (!(tolerance >= kFinestLossTolerance)) {
    failUsage("--loss-tolerance must be more than 0 dB, not " + std::string(text) +
              ": it is the loss error that counts as much as the return-loss goal");
  }
  request.choice.lossTolerance = tolerance;
}

void applyMinReturnLoss(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                        pads::DesignRequest& request) {
  const double returnLoss = readOptionNumber(row, text);
  if (!(returnLoss > 0) || returnLoss > kMostReturnLoss) {
    failUsage("--min-return-loss must be above 0 and at most 200 dB, not " + std::string(text));
  }
  request.choice.minReturnLoss = returnLoss;
}

void applyParts(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                pads::DesignRequest& request) {
  if (text == "1") {
    request.choice.partsPerPosition = 1;
  } else if (text == "2") {
    if (!request.series) {
      failUsage("--parts 2 combines parts of a series; give a --series other than none");
    }
    request.choice.partsPerPosition = 2;
  } else {
    failUnknownWord(row, text);
  }
}

void applyAlternatives(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                       pads::DesignRequest& request) {
  const double count = readOptionNumber(row, text);
  if (!(count >= 0 && count <= kMostAlternatives) || count != std::floor(count)) {
    failUsage("--alternatives must be a whole number from 0 to 20, not " + std::string(text));
  }
  if (count > 0 && !request.series) {
    failUsage("--alternatives lists other standard values; give a --series other than none");
  }
  request.choice.alternatives = static_cast<int>(count);
}

void applyTolerance(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                    pads::DesignRequest& request) {
  const double percent = readOptionNumber(row, text);
  if (!(percent >= 0 && percent <= kMostTolerance)) {
    failUsage("--tolerance must be from 0 to 50 %, not " + std::string(text));
  }
  request.tolerancePercent = percent;
}

void applyWays(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
               pads::DesignRequest& request) {
  const double ways = readOptionNumber(row, text);
  if (!(ways >= pads::kFewestWays && ways <= pads::kMostWays) || ways != std::floor(ways)) {
    failUsage("--ways must be a whole number from 2 to 16, not " + std::string(text));
  }
  if (request.network != NetworkKind::Splitter) {
    failUsage("--ways " + std::string(text) +
              " counts the outputs of a splitter; the other networks have one");
  }
  request.ways = static_cast<int>(ways);
}

void applyPackage(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                  pads::DesignRequest& request) {
  const pads::Package* package = pads::findPackage(text, pads::Film::Thick);
  if (!package) failUnknownWord(row, text);
  request.package = *package;
}

// After --package, whose row it changes.
void applyFilm(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
               pads::DesignRequest& request) {
  const std::optional<pads::Film> film = pads::filmFromName(text);
  if (!film) failUnknownWord(row, text);
  if (!request.package) {
    failUsage("--film " + std::string(text) + " is the film of a --package; give one too");
  }
  const pads::Package* package = pads::findPackage(request.package->name, *film);
  if (!package) {
    failUsage("--film " + std::string(text) + " is not made in " +
              std::string(request.package->name) +
              ": thin film comes in 0402 to 2512; give --film thick or a larger --package");
  }
  request.package = *package;
}

// After --package and --film, whose rating it derates.
void applyAmbient(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                  pads::DesignRequest& request) {
  // Chip resistors are rated from -55 °C.
  constexpr double kLowestAmbient = -55;
  const double ambient = readOptionNumber(row, text);
  if (!request.package) {
    failUsage("--ambient " + std::string(text) + " derates the parts of a --package; give one too");
  }
  const pads::Package& p = *request.package;
  if (!(ambient >= kLowestAmbient)) {
    failUsage("--ambient must be at least -55 \u00B0C, where chip resistors are rated from, not " +
              std::string(text));
  }
  if (!(ambient < p.zeroPowerTemperature)) {
    failUsage("--ambient " + std::string(text) + " is at or above the " +
              formatGiven(p.zeroPowerTemperature) + " \u00B0C where " +
              std::string(pads::filmName(p.film)) + "-film parts take no power");
  }
  request.ambient = ambient;
}

// An override of one of each part's parasitics: 0 up to `most`.
double readParasitic(const OptionRow& row, std::string_view text, double most,
                     std::string_view mostText) {
  const double value = readOptionNumber(row, text);
  if (!(value >= 0 && value <= most)) {
    failUsage(std::string(row.name) + " must be from 0 to " + std::string(mostText) + ", not " +
              std::string(text));
  }
  return value;
}

void applyPartInductance(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                         pads::DesignRequest& request) {
  request.overrides.seriesInductance = readParasitic(row, text, 1e-6, "1 \xC2\xB5H");
}

void applyPartCapacitance(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                          pads::DesignRequest& request) {
  request.overrides.parallelCapacitance = readParasitic(row, text, 1e-9, "1 nF");
}

void applyPadCapacitance(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                         pads::DesignRequest& request) {
  request.overrides.padCapacitance = readParasitic(row, text, 1e-9, "1 nF");
}

void applyFrequency(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                    pads::DesignRequest& request) {
  request.frequency = pads::FrequencyRequest{.sweep = readSweep(row.name, text)};
}

// The limits of the usable bandwidth go with a sweep; given without one, they are refused
// where the plan is judged as a whole.
constexpr double kMostFlatness = 20;
void applyFlatness(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                   pads::DesignRequest& request) {
  const double flatness = readOptionNumber(row, text);
  if (!(flatness > 0 && flatness <= kMostFlatness)) {
    failUsage("--flatness must be above 0 and at most 20 dB, not " + std::string(text));
  }
  if (request.frequency) request.frequency->flatness = flatness;
}

void applyBandwidthReturnLoss(const OptionRow& row, std::string_view text, DesignPlan& /*plan*/,
                              pads::DesignRequest& request) {
  const double returnLoss = readOptionNumber(row, text);
  if (!(returnLoss > 0) || returnLoss > kMostReturnLoss) {
    failUsage("--bandwidth-return-loss must be above 0 and at most 200 dB, not " +
              std::string(text));
  }
  if (request.frequency) request.frequency->returnLossLimit = returnLoss;
}

void applyBench(const OptionRow& /*row*/, std::string_view /*text*/, DesignPlan& plan,
                pads::DesignRequest& /*request*/) {
  plan.bench = true;
}

// Reads a plain option's text (as given, or its default) into the plan. Throws UsageError.
using ApplyOption = void (*)(const OptionRow& row, std::string_view text, DesignPlan& plan,
                             pads::DesignRequest& request);

// The options read on their own, in the order they are read: --parts and --alternatives
// after the series they need.
struct PlainOption {
  OptionId id;
  ApplyOption apply;
};
constexpr PlainOption kPlainOptions[] = {
    {.id = Series, .apply = applySeries},
    {.id = Derate, .apply = applyDerate},
    {.id = LossTolerance, .apply = applyLossTolerance},
    {.id = MinReturnLoss, .apply = applyMinReturnLoss},
    {.id = Parts, .apply = applyParts},
    {.id = Alternatives, .apply = applyAlternatives},
    {.id = Tolerance, .apply = applyTolerance},
    {.id = Ways, .apply = applyWays},
    {.id = Package, .apply = applyPackage},
    {.id = Film, .apply = applyFilm},
    {.id = Ambient, .apply = applyAmbient},
    {.id = PartInductance, .apply = applyPartInductance},
    {.id = PartCapacitance, .apply = applyPartCapacitance},
    {.id = PadCapacitance, .apply = applyPadCapacitance},
    {.id = Frequency, .apply = applyFrequency},
    {.id = Flatness, .apply = applyFlatness},
    {.id = BandwidthReturnLoss, .apply = applyBandwidthReturnLoss},
    {.id = Format, .apply = applyFormat},
    {.id = Bench, .apply = applyBench},
};

// What the sweep and its outputs need of the rest of the plan.
void checkOutputs(const Given& given, const DesignPlan& plan) {
  const pads::DesignRequest& request = plan.request;
  for (const OptionId limit : {Flatness, BandwidthReturnLoss}) {
    if (valueOf(given, limit) && !request.frequency) {
      failUsage(std::string(designOption(limit).name) +
                " is a limit of the usable bandwidth; give --frequency FROM:TO too");
    }
  }
  if (request.frequency && !pads::partParasitics(request)) {
    failUsage("--frequency " + std::string(*valueOf(given, Frequency)) +
              " needs the parts' parasitics: give --package (such as --package 0603) or all "
              "three of --part-inductance, --part-capacitance and --pad-capacitance");
  }
  // The parasitics of the parts go into the frequency response and the SPICE netlist, and
  // nowhere else; in place of a package's, or the three together as a package of their own.
  for (const OptionId parasitic : {PartInductance, PartCapacitance, PadCapacitance}) {
    if (!valueOf(given, parasitic)) continue;
    const std::string name(designOption(parasitic).name);
    if (!request.frequency && plan.format != OutputFormat::Spice) {
      failUsage(name +
                " is a parasitic of the parts, which only the frequency response and the SPICE "
                "netlist use; give --frequency FROM:TO or --format spice too");
    }
    if (!pads::partParasitics(request)) {
      failUsage(name +
                " replaces a parasitic of --package; give --package too, or all three of "
                "--part-inductance, --part-capacitance and --pad-capacitance");
    }
  }
  const bool table = valueOf(given, Table).has_value();
  if (plan.format == OutputFormat::Touchstone) {
    if (!request.frequency) {
      failUsage("--format touchstone writes a frequency sweep; give --frequency FROM:TO");
    }
    if (table) {
      failUsage(
          "--format touchstone writes one network a file, and --table asks for many; "
          "leave out --table or choose --format json");
    }
  }
  if (plan.format == OutputFormat::Csv && request.frequency) {
    failUsage(
        "--format csv has one row a design and no room for its frequency response; choose "
        "--format json or --format touchstone for the sweep");
  }
  if (plan.bench) {
    if (plan.format != OutputFormat::Spice) {
      failUsage("--bench writes a whole ngspice deck; give --format spice with it");
    }
    if (table) {
      failUsage(
          "--bench writes the deck of one design, and --table asks for many; leave out "
          "--table or --bench");
    }
  }
}

LossTable readLossTable(std::string_view text, double zin, double zout) {
  const LossRange range = readTable(text);
  const std::string first = asWritten(range.fromText, "dB");
  const std::string last = asWritten(range.toText, "dB");
  checkLoss({range.from, first, "the first loss of --table (" + first + ")"}, zin, zout);
  checkLoss({range.to, last, "the last loss of --table (" + last + ")"}, zin, zout);
  const double minimum = pads::minimumLoss(zin, zout);
  return {
      .from = range.from,
      .step = range.step,
      .rows = static_cast<int>(std::floor((range.to - range.from) / range.step + 1e-9)) + 1,
      .decimals = std::max(decimalsOf(range.from), decimalsOf(range.step)),
      .minimumLoss = zin != zout ? minimum : 0,
      .minimumShown = zin != zout ? formatFigure(minimum) : std::string(),
  };
}

}  // namespace

void applyPlainOptions(const OptionText& textOf, const OptionFilter& wanted, DesignPlan& plan) {
  for (const PlainOption& option : kPlainOptions) {
    const OptionRow& row = designOption(option.id);
    if (!wanted(row)) continue;
    const std::optional<std::string_view> text = textOf(row);
    if (text || !row.defaultText.empty()) {
      option.apply(row, text.value_or(row.defaultText), plan, plan.request);
    }
  }
}

double LossTable::loss(int row) const {
  // Ten to the decimals is held exactly up to 1e22; beyond, the sum stays as it is.
  constexpr int kMostRoundedDecimals = 22;
  const double each = from + row * step;
  if (decimals > kMostRoundedDecimals) return each;
  const double scale = pads::powerOfTen(decimals);
  return pads::roundHalfAway(each * scale) / scale;
}

pads::DesignRequest DesignPlan::design(int row) const {
  pads::DesignRequest each = request;
  if (table) {
    const double loss = table->loss(row);
    // As lossToDesign, with the minimum and how it prints worked out once for the whole table.
    each.loss = !table->minimumShown.empty() && formatFigure(loss) == table->minimumShown
                    ? table->minimumLoss
                    : loss;
  }
  return each;
}

DesignPlan readDesignPlan(std::span<const std::string_view> arguments) {
  DesignPlan plan;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      plan.help = true;
      return plan;
    }
  }
  const Given given = collect(arguments);
  pads::DesignRequest& request = plan.request;
  request = {.network = readNetwork(given),
             .impedanceIn = 0,
             .impedanceOut = 0,
             .loss = 0,
             .power = std::nullopt,
             .series = pads::Series::E24,
             .derate = 2,
             .choice = {},
             .tolerancePercent = std::nullopt};
  readImpedances(given, request);
  const LossWays ways = readLossWays(given, request.network);
  checkLossWays(ways, request.network, request.impedanceIn, request.impedanceOut);
  request.power = ways.power ? ways.power : ways.powerIn;
  applyPlainOptions([&given](const OptionRow& row) { return valueOf(given, row.id); },
                    [](const OptionRow&) { return true; }, plan);
  checkOutputs(given, plan);
  if (ways.table) {
    plan.table = readLossTable(*ways.table, request.impedanceIn, request.impedanceOut);
  } else if (ways.minimumLoss) {
    request.loss = pads::minimumLoss(request.impedanceIn, request.impedanceOut);
  } else if (ways.asked) {
    request.loss = lossToDesign(ways.asked->value, request.impedanceIn, request.impedanceOut);
  }
  return plan;
}

}  // namespace design
