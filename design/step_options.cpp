// SPDX-License-Identifier: MIT
#include "design/step_options.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "design/number_reading.h"
#include "design/option_table.h"
#include "output/echo.h"

namespace design {

using output::quoted;

namespace {

constexpr double kLeastSection = 0.001;     // dB, as the least loss of a single pad
constexpr double kLargestSection = 200;     // dB, as the largest single pad
constexpr double kLeastImpedance = 1e-6;    // ohms
constexpr double kLargestImpedance = 1e12;  // ohms
constexpr double kLeastPower = 1e-12;       // W
constexpr double kLargestPower = 1e12;      // W
constexpr int kMostTrials = 1000000;
constexpr std::size_t kHelpColumn = 22;  // where an option's help starts in the usage

// The options of the step attenuator's own, beside those it shares with a single pad.
struct StepOptionRow {
  std::string_view name;
  std::string_view valueName;  // empty for a switch
  std::string_view help;
  Quantity quantity = Quantity::Factor;  // how a number in it is read
};

constexpr StepOptionRow kStepRows[] = {
    {.name = "--sections",
     .valueName = "DB,DB,...",
     .help = "each section's loss, in the signal's order:\n0.5,1,2,4,8,16,32 (at most 12; the "
             "commas part\nthe sections, so a decimal takes a point)",
     .quantity = Quantity::Loss},
    {.name = "--bits", .valueName = "N", .help = "with --step: N binary sections, 1 to 12"},
    {.name = "--step",
     .valueName = "DB",
     .help = "the smallest section of --bits; each next one is\ntwice the one before",
     .quantity = Quantity::Loss},
    {.name = "--network", .valueName = "NAME", .help = "pi (default), t or bridged-t"},
    {.name = "--trials",
     .valueName = "N",
     .help =
         "the Monte Carlo's trials of --tolerance where the\ncorners are too many (default 2000)"},
    {.name = "--settings",
     .valueName = "all",
     .help = "every setting in the text, not the ten worst"},
    {.name = "--setting",
     .valueName = "K",
     .help = "the one setting of the SPICE netlist (bit k:\nsection k + 1 in); without it every "
             "setting as an\n.alter block"},
};

// The single pad's options that a bank takes as they are.
constexpr std::string_view kSharedOptions[] = {
    "--zin",     "--series",    "--parts",     "--loss-tolerance", "--min-return-loss",
    "--derate",  "--power",     "--tolerance", "--package",        "--film",
    "--ambient", "--frequency", "--format"};
// The single pad's options that make no sense for a bank, and what to give instead.
constexpr std::string_view kNotForBanks[] = {"--zout", "--loss",  "--min-loss",    "--pin",
                                             "--pout", "--table", "--alternatives"};

const StepOptionRow* findStepOption(std::string_view name) {
  for (const StepOptionRow& row : kStepRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool isShared(std::string_view name) {
  for (const std::string_view shared : kSharedOptions) {
    if (shared == name) return true;
  }
  return false;
}

std::string everyStepOptionName() {
  std::vector<std::string_view> names;
  for (const StepOptionRow& row : kStepRows) names.push_back(row.name);
  for (const std::string_view shared : kSharedOptions) names.push_back(shared);
  names.push_back("--help");
  return listInWords(names, "and");
}

// The arguments as given, each option once, by name.
std::map<std::string_view, std::string> collect(std::span<const std::string_view> arguments) {
  std::map<std::string_view, std::string> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--")) {
      failUsage("unexpected argument " + quoted(argument) +
                " for a step attenuator; options start with --");
    }
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    for (const std::string_view other : kNotForBanks) {
      if (name == other) {
        failUsage(std::string(name) +
                  " is for a single pad; a step attenuator takes --sections (or --bits and "
                  "--step) between one --zin");
      }
    }
    const StepOptionRow* own = findStepOption(name);
    const OptionRow* shared = isShared(name) ? findDesignOption(name) : nullptr;
    if (!own && !shared) {
      failUsage("unknown option " + quoted(name) + " for a step attenuator; the options are " +
                everyStepOptionName());
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
        failUsage(std::string(name) +
                  " needs a value: " + (own ? std::string(own->valueName) : valueExample(*shared)));
      }
      value = arguments[++i];
    }
    // A unit as a word of its own: "--step 0.5 dB", "--power 10 W".
    const Quantity quantity = own ? own->quantity : shared->quantity;
    if (i + 1 < arguments.size() && quantity != Quantity::Factor &&
        (!shared || shared->kind == ValueKind::Number)) {
      if (isUnitWord(arguments[i + 1], quantity)) {
        value += " " + std::string(arguments[++i]);
      } else if (isPrefixedUnitWord(arguments[i + 1], quantity)) {
        value += arguments[++i];
      }
    }
    if (!given.emplace(name, std::move(value)).second) {
      failUsage(std::string(name) + " is given twice; give it once");
    }
  }
  return given;
}

std::optional<std::string_view> valueOf(const std::map<std::string_view, std::string>& given,
                                        std::string_view name) {
  const auto found = given.find(name);
  if (found == given.end()) return std::nullopt;
  return found->second;
}

// A whole number from `least` to `most`, or the line that says it must be one.
std::int64_t wholeNumber(std::string_view name, std::string_view text, std::int64_t least,
                         std::int64_t most) {
  const std::optional<double> value = readQuantity(text, Quantity::Factor);
  if (!value || *value != std::floor(*value) || *value < static_cast<double>(least) ||
      *value > static_cast<double>(most)) {
    failUsage(std::string(name) + " must be a whole number from " + std::to_string(least) + " to " +
              std::to_string(most) + ", not " + quoted(text));
  }
  return static_cast<std::int64_t>(*value);
}

// A section's loss, judged as a single pad's between equal impedances.
double sectionLoss(std::string_view text, std::string_view named) {
  const std::optional<double> loss = readQuantity(text, Quantity::Loss);
  if (!loss) {
    failUsage(std::string(named) + " " + quoted(text) +
              " is not a loss: give dB such as 0.5 or 10, separated by commas");
  }
  if (*loss <= 0) {
    failUsage(std::string(named) + " " + quoted(text) +
              " is no loss: every section's loss is above 0 dB");
  }
  if (*loss < kLeastSection) {
    failUsage(std::string(named) + " " + quoted(text) +
              " is below the smallest loss designed, 0.001 dB");
  }
  if (*loss > kLargestSection) {
    failUsage(std::string(named) + " " + quoted(text) + " is above the largest single pad, 200 dB");
  }
  return *loss;
}

std::vector<double> readSections(const std::map<std::string_view, std::string>& given) {
  const auto list = valueOf(given, "--sections");
  const auto bits = valueOf(given, "--bits");
  const auto step = valueOf(given, "--step");
  if (list && (bits || step)) {
    failUsage("give the sections once: --sections DB,DB,... or --bits N with --step DB");
  }
  if (bits.has_value() != step.has_value()) {
    failUsage(std::string(bits ? "--bits" : "--step") + " goes with " +
              (bits ? "--step" : "--bits") + ": --bits 7 --step 0.5 gives 0.5 to 32 dB");
  }
  if (bits) {
    const auto count = static_cast<int>(wholeNumber("--bits", *bits, 1, pads::kMostSections));
    const double smallest = sectionLoss(*step, "--step");
    std::vector<double> sections = pads::binarySections(count, smallest);
    if (sections.back() > kLargestSection) {
      failUsage("--bits " + std::string(*bits) + " --step " + std::string(*step) +
                " makes a section above the largest single pad, 200 dB");
    }
    return sections;
  }
  if (!list) {
    failUsage(
        "a step attenuator needs its sections: --sections 0.5,1,2,4,8,16,32 or --bits 7 "
        "--step 0.5");
  }
  std::vector<double> sections;
  std::string_view rest = *list;
  for (;;) {
    const std::size_t comma = rest.find(',');
    sections.push_back(sectionLoss(rest.substr(0, comma), "the section"));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (sections.size() > pads::kMostSections) {
    failUsage("--sections gives " + std::to_string(sections.size()) +
              " sections; a bank has at most 12 (4096 settings)");
  }
  return sections;
}

pads::NetworkKind readNetwork(const std::map<std::string_view, std::string>& given) {
  const std::string_view name = valueOf(given, "--network").value_or("pi");
  if (name == "pi" || name == "\xCF\x80") return pads::NetworkKind::Pi;
  if (name == "t" || name == "tee") return pads::NetworkKind::Tee;
  if (name == "bridged-t") return pads::NetworkKind::BridgedTee;
  failUsage("unknown network " + quoted(name) +
            " for --network; a step attenuator's sections are pi, t or bridged-t");
}

double readImpedance(std::string_view text) {
  const double z = readOptionNumber(designOption(OptionId::Zin), text);
  if (z <= 0) failUsage("--zin must be above 0 \xCE\xA9: an impedance is a positive resistance");
  if (z < kLeastImpedance || z > kLargestImpedance) {
    failUsage("--zin " + std::string(text) +
              " is outside the impedances designed for, 1 \xC2\xB5\xCE\xA9 to 1 T\xCE\xA9");
  }
  return z;
}

double readPower(std::string_view text) {
  const double p = readOptionNumber(designOption(OptionId::Power), text);
  if (p <= 0) failUsage("--power must be above 0 W; leave it out for no dissipations");
  if (p < kLeastPower) failUsage("--power is below the smallest power designed for, 1 pW");
  if (p > kLargestPower) failUsage("--power is above the largest power designed for, 1 TW");
  return p;
}

}  // namespace

StepOptions readStepOptions(std::span<const std::string_view> arguments) {
  StepOptions options;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
  }
  const std::map<std::string_view, std::string> given = collect(arguments);
  pads::StepRequest& request = options.request;
  request.sections = readSections(given);
  request.network = readNetwork(given);
  request.impedance = readImpedance(valueOf(given, "--zin").value_or("50"));
  if (const auto power = valueOf(given, "--power")) request.power = readPower(*power);

  // The options a single pad has too, read by its rows (--series before --parts, which needs
  // it), each as given or else its default.
  pads::DesignRequest single{.network = request.network,
                             .impedanceIn = request.impedance,
                             .impedanceOut = request.impedance,
                             .loss = 1,
                             .power = std::nullopt,
                             .series = pads::Series::E24,
                             .derate = 2,
                             .choice = {},
                             .tolerancePercent = std::nullopt};
  DesignPlan formats{.request = single};
  applyPlainOptions([&given](const OptionRow& row) { return valueOf(given, row.name); },
                    [](const OptionRow& row) { return isShared(row.name); }, formats);
  single = formats.request;
  options.format = formats.format;
  if (options.format == OutputFormat::Touchstone) {
    failUsage(
        "--format touchstone is a single pad's frequency sweep; a step attenuator is "
        "written as text, json, csv or spice");
  }
  request.series = single.series;
  request.choice = single.choice;
  request.derate = single.derate;
  request.tolerancePercent = single.tolerancePercent;
  request.package = single.package;
  request.ambient = single.ambient;
  if (single.frequency) {
    if (!request.package) {
      failUsage("--frequency measures the bank with its chips' parasitics; give a --package too");
    }
    request.frequency = single.frequency->sweep;
  }
  if (const auto trials = valueOf(given, "--trials")) {
    if (!request.tolerancePercent) {
      failUsage("--trials is the Monte Carlo of --tolerance; give a --tolerance too");
    }
    request.trials = static_cast<int>(wholeNumber("--trials", *trials, 1, kMostTrials));
  }

  if (const auto settings = valueOf(given, "--settings")) {
    if (*settings != "all") {
      failUsage("--settings takes the word all, not " + quoted(*settings) +
                "; without it the text shows the ten worst settings");
    }
    if (options.format != OutputFormat::Text) {
      failUsage("--settings all is for the text; JSON, CSV and SPICE give every setting");
    }
    options.allSettings = true;
  }
  if (const auto setting = valueOf(given, "--setting")) {
    const std::int64_t last = pads::settingCount(request.sections.size()) - 1;
    const std::optional<double> k = readQuantity(*setting, Quantity::Factor);
    if (!k || *k != std::floor(*k) || *k < 0 || *k > static_cast<double>(last)) {
      failUsage("there is no setting " + quoted(*setting) + ": the " +
                std::to_string(request.sections.size()) + " sections have settings 0 to " +
                std::to_string(last));
    }
    if (options.format != OutputFormat::Spice) {
      failUsage("--setting picks the setting of the SPICE netlist; give --format spice too");
    }
    options.setting = static_cast<std::uint32_t>(*k);
  }
  return options;
}

std::string_view stepUsage() {
  static const std::string kUsage = [] {
    std::string usage =
        "Usage:\n"
        "  attenuator design step --sections DB,DB,... [--network pi|t|bridged-t]\n"
        "      [--zin OHMS] [--series NAME] [--parts 1|2] [--tolerance PERCENT]\n"
        "      [--trials N] [--power POWER] [--format FORMAT] [--settings all]\n"
        "      [--setting K]\n"
        "  attenuator design step --bits N --step DB [...]\n"
        "\n"
        "Designs a switched step attenuator: a bank of pads between one impedance,\n"
        "each switched in or replaced by a through line. The standard values are\n"
        "chosen over the whole bank, by the single pad's rule applied to the worst\n"
        "loss error and the worst return loss of all settings, and every setting is\n"
        "measured as the cascade of the sections as built. Setting K switches in\n"
        "section k + 1 for each bit k of K: setting 5 is sections 1 and 3.\n"
        "\n"
        "Options of the bank:\n";
    for (const StepOptionRow& row : kStepRows) {
      std::string heading = "  " + std::string(row.name) + " " + std::string(row.valueName);
      if (heading.size() + 2 > kHelpColumn) {
        heading += "\n" + std::string(kHelpColumn, ' ');
      } else {
        heading.resize(kHelpColumn, ' ');
      }
      std::string help(row.help);
      for (std::size_t at = help.find('\n'); at != std::string::npos; at = help.find('\n', at)) {
        help.insert(at + 1, kHelpColumn, ' ');
        at += kHelpColumn + 1;
      }
      usage += heading + help + "\n";
    }
    usage +=
        "\nAs for a single pad: --zin (default 50), --series (default E24), --parts,\n"
        "--loss-tolerance, --min-return-loss, --derate, --power (the power into the\n"
        "first section, which every section takes when those before it are through),\n"
        "--tolerance, --package, --film and --ambient (each part rated by its chip,\n"
        "with its margin and film temperature), --frequency FROM:TO[:POINTS] with a\n"
        "package (the worst flatness and return loss of every setting over the\n"
        "sweep, the chips' parasitics in each section) and --format (text, json,\n"
        "csv or spice).\n"
        "\n"
        "Examples:\n"
        "  attenuator design step --bits 6 --step 0.5 --parts 2\n"
        "  attenuator design step --sections 1,2,4,8,16,32 --series E96 --tolerance 1\n"
        "  attenuator design step --bits 7 --step 0.5 --format spice --setting 37\n"
        "\n"
        "Exit status: 0 on success, 1 when the output cannot be written, 2 on a usage\n"
        "error (one line on standard error), 141 (SIGPIPE) when the reader has gone.\n";
    return usage;
  }();
  return kUsage;
}

}  // namespace design
