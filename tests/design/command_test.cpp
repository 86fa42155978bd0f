// SPDX-License-Identifier: MIT
// `attenuator design` as a whole, in process: its errors, its JSON and CSV, its text.

#include "design/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/quantity_format.h"

namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "design");
  std::ostringstream out, err;
  const int status = design::runDesign(arguments, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

struct ErrorCase {
  std::vector<std::string_view> arguments;
  std::string message;
};

TEST(DesignErrors, OneLineOnStandardErrorStatusTwoNothingOut) {
  const ErrorCase cases[] = {
      {{},
       "design needs a network: t, pi, bridged-t, l, h, o or splitter (see attenuator "
       "design --help)"},
      {{"x", "--loss", "3"}, "unknown network 'x'; choose t, pi, bridged-t, l, h, o or splitter"},
      {{"t", "--loss", "3", "--foo"},
       "unknown option '--foo'; the options are --zin, --zout, --loss, --min-loss, --pin, "
       "--pout, --power, --series, --derate, --loss-tolerance, --min-return-loss, --parts, "
       "--alternatives, --tolerance, --table, --format and --help"},
      {{"t", "--loss"}, "--loss needs a value: dB such as 10 or 3,5"},
      {{"t", "--loss", "--zin", "50"}, "--loss needs a value: dB such as 10 or 3,5"},
      {{"t", "--loss", "3", "--zin", "5x"},
       "cannot read '5x' as an impedance for --zin; write ohms such as 50, 62.5, 4k7 or 1M5"},
      {{"t", "--loss", "ten"},
       "cannot read 'ten' as a loss for --loss; write dB such as 10 or 3,5"},
      {{"t", "--loss", "3", "--zin", "0"},
       "--zin must be above 0 Ω, not 0 Ω: an impedance is a positive resistance"},
      {{"t", "--loss", "3", "--zout=-75"},
       "--zout must be above 0 Ω, not -75 Ω: an impedance is a positive resistance"},
      {{"t", "--loss", "3", "--power", "0"},
       "--power must be above 0 W, not 0 W; leave it out for no dissipations"},
      {{"t", "--pin", "-1", "--pout", "1"},
       "--pin must be above 0 W, not -1 W; the loss is the ratio of two powers above 0 W"},
      {{"t", "--pin", "1", "--pout", "0"},
       "--pout must be above 0 W, not 0 W; the loss is the ratio of two powers above 0 W"},
      // Values outside the limits are shown as written, never rounded onto the limit.
      {{"t", "--loss", "3", "--power", "1e-300"},
       "--power 1e-300 W is below the smallest power designed for, 1 pW"},
      {{"t", "--loss", "3", "--power", "0.99p"},
       "--power 0.99p is below the smallest power designed for, 1 pW"},
      {{"t", "--loss", "3", "--pin", "1.0001T", "--pout", "1"},
       "--pin 1.0001T is above the largest power designed for, 1 TW"},
      {{"t", "--loss", "3", "--zin", "1.0001T"},
       "--zin 1.0001T is outside the impedances designed for, 1 µΩ to 1 TΩ"},
      {{"t", "--loss", "3", "--zout", "0.0000009"},
       "--zout 0.0000009 Ω is outside the impedances designed for, 1 µΩ to 1 TΩ"},
      // 50 and 50.000001 ohms: a minimum loss of 0.001228 dB (see the title's test).
      {{"t", "--zout", "50.000001", "--loss", "0.001"},
       "0.001 dB is below the minimum loss of 0.001228 dB between 50 Ω and 50.000001 Ω; ask for "
       "at least that, or use --min-loss"},
      {{"t", "--zin", "50", "--zout", "600", "--loss", "3"},
       "3 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask for at least "
       "that, or use --min-loss"},
      {{"pi", "--zin", "75", "--zout", "50", "--loss", "5.7"},
       "5.7 dB is below the minimum loss of 5.719 dB between 75 Ω and 50 Ω; ask for at least "
       "that, or use --min-loss"},
      {{"t", "--zin", "50", "--zout", "600", "--pin", "2", "--pout", "1"},
       "3.01 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask for at "
       "least that, or use --min-loss"},
      {{"bridged-t", "--zin", "50", "--zout", "75", "--loss", "6"},
       "a bridged-t pad needs equal impedances, not 50 Ω and 75 Ω; give --zin alone, or the "
       "same --zout"},
      {{"splitter", "--zout", "75"},
       "the splitter needs equal impedances, not 50 Ω and 75 Ω; give --zin alone, or the same "
       "--zout"},
      {{"t", "--pin", "1", "--pout", "1"},
       "--pout (1 W) must be less than --pin (1 W): a pad only loses power"},
      {{"t", "--pin", "1", "--pout", "2"},
       "--pout (2 W) must be less than --pin (1 W): a pad only loses power"},
      {{"t"}, "give the loss: --loss DB, --min-loss, or --pin and --pout"},
      {{"t", "--loss", "3", "--min-loss", "--zout", "75"},
       "give only one of --loss, --min-loss, --pin with --pout, and --table"},
      {{"t", "--pin", "10", "--loss", "3"},
       "--pin goes with --pout to give the loss from two powers; for the source's available "
       "power alone use --power"},
      {{"t", "--min-loss"},
       "--min-loss needs two different impedances; between equal ones any loss above 0 dB is "
       "possible, so give --loss"},
      {{"t", "--loss", "0"},
       "0 dB between equal impedances is a plain wire; ask for a loss above 0 dB"},
      {{"pi", "--loss", "-3"},
       "-3 dB would be a gain, and a resistive pad only loses; ask for a loss above 0 dB"},
      {{"t", "--loss", "200.0001"},
       "--loss 200.0001 dB is above the largest loss designed, 200 dB"},
      {{"t", "--loss", "500dB"}, "--loss 500dB is above the largest loss designed, 200 dB"},
      {{"t", "--loss", "1e-300"}, "--loss 1e-300 dB is below the smallest loss designed, 0.001 dB"},
      {{"t", "--loss", "0.0009999"},
       "--loss 0.0009999 dB is below the smallest loss designed, 0.001 dB"},
      // 10 log10(1e12 / 1e-9) = 210 dB.
      {{"t", "--pin", "1T", "--pout", "1n"},
       "the loss from --pin and --pout (210 dB) is above the largest loss designed, 200 dB"},
      {{"t", "--table", "100:300:100"},
       "the last loss of --table (300 dB) is above the largest loss designed, 200 dB"},
      {{"t", "--table", "0.0001:1:0.1"},
       "the first loss of --table (0.0001 dB) is below the smallest loss designed, 0.001 dB"},
      {{"l", "--zin", "50", "--zout", "75", "--loss", "10"},
       "an l pad works only at its minimum loss of 5.719 dB between 50 Ω and 75 Ω; leave out "
       "the loss or use --min-loss"},
      {{"l", "--loss", "3"},
       "an l pad matches two different impedances; give a --zout other than --zin"},
      {{"splitter", "--loss", "6"},
       "the splitter's loss to each output is fixed at 6.021 dB; leave out --loss, --min-loss, "
       "--pin, --pout and --table"},
      {{"t", "--loss", "3", "--series", "E10"},
       "unknown series 'E10' for --series; choose E6, E12, E24, E48, E96, E192 or none"},
      {{"t", "--loss", "3", "--format", "xml"},
       "unknown format 'xml' for --format; choose text, json, csv or spice"},
      {{"t", "--loss", "3", "--derate", "0.5"},
       "--derate must be at least 1, not 0.5: a part run above its rating fails"},
      {{"t", "--loss", "6", "--power", "1", "--derate", "1e9"},
       "--derate must be at most 100, not 1e9: no rating is above 1 kW anyway"},
      {{"t", "--loss", "6", "--power", "1", "--derate", "100.001"},
       "--derate must be at most 100, not 100.001: no rating is above 1 kW anyway"},
      {{"t", "--loss", "6", "--loss-tolerance", "0"},
       "--loss-tolerance must be more than 0 dB, not 0: it is the loss error that counts as "
       "much as the return-loss goal"},
      {{"t", "--loss", "6", "--min-return-loss", "-1"},
       "--min-return-loss must be above 0 and at most 200 dB, not -1"},
      {{"t", "--loss", "6", "--parts", "3"},
       "unknown number of parts '3' for --parts; choose 1 or 2"},
      {{"t", "--loss", "6", "--parts", "2", "--series", "none"},
       "--parts 2 combines parts of a series; give a --series other than none"},
      {{"t", "--loss", "6", "--series", "none", "--alternatives", "2"},
       "--alternatives lists other standard values; give a --series other than none"},
      {{"t", "--loss", "6", "--alternatives", "2.5"},
       "--alternatives must be a whole number from 0 to 20, not 2.5"},
      {{"t", "--loss", "6", "--alternatives", "21"},
       "--alternatives must be a whole number from 0 to 20, not 21"},
      {{"t", "--loss", "6", "--tolerance", "60%"}, "--tolerance must be from 0 to 50 %, not 60%"},
      {{"t", "--loss", "6", "--tolerance", "five"},
       "cannot read 'five' as a tolerance for --tolerance; write a percentage such as 1, 2 or 5"},
      {{"t", "--table", "1:20"}, "--table takes FROM:TO:STEP in dB, such as 1:20:1, not '1:20'"},
      {{"t", "--table", "1:20:0"},
       "--table takes FROM:TO:STEP in dB, such as 1:20:1 with a STEP above 0, not '1:20:0'"},
      {{"t", "--table", "20:1:1"},
       "--table takes FROM:TO:STEP in dB, such as 1:20:1 with TO not below FROM, not '20:1:1'"},
      {{"t", "--zin", "50", "--zout", "600", "--table", "10:20:1"},
       "10 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask for at least "
       "that, or use --min-loss"},
      {{"t", "--loss", "3", "--zin", "50", "--zin", "75"}, "--zin is given twice; give it once"},
      {{"t", "pi", "--loss", "3"},
       "unexpected argument 'pi' after the network 't'; options start with --"},
      {{"t", "--min-loss=yes", "--zout", "75"},
       "--min-loss takes no value; write --min-loss alone"},
  };
  for (const ErrorCase& c : cases) {
    std::string joined;
    for (const std::string_view a : c.arguments) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "attenuator: " + c.message + "\n");
  }
}

void expectUsageErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    std::string joined;
    for (const std::string_view a : c.arguments) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "attenuator: " + c.message + "\n");
  }
}

// A word echoed in a message cannot clear the terminal or break the one line: control
// characters and bytes outside UTF-8 are shown as escapes, valid UTF-8 as it is.
TEST(DesignErrors, EchoedWordsAreEscapedIntoOneLine) {
  expectUsageErrors({
      {{"t", "--loss", "1\x1b[2J"},
       "cannot read '1\\x1b[2J' as a loss for --loss; write dB such as 10 or 3,5"},
      {{"t\nx", "--loss", "3"},
       "unknown network 't\\nx'; choose t, pi, bridged-t, l, h, o or splitter"},
      {{"t", "--zin", "50\r\t\x7f", "--loss", "3"},
       "cannot read '50\\r\\t\\x7f' as an impedance for --zin; write ohms such as 50, 62.5, "
       "4k7 or 1M5"},
      // A lone 0xff, a sequence cut short, C1's CSI (U+009B) and an overlong "/"; then Ω.
      {{"t", "--loss", "3", "--format", "\xff\xce-\xc2\x9b\xc0\xaf\xce\xa9"},
       "unknown format '\\xff\\xce-\\xc2\\x9b\\xc0\\xaf\xce\xa9' for --format; choose text, "
       "json, csv or spice"},
      {{"t", "--loss", "3", "--\x1b]0;x\x07"},
       "unknown option '--\\x1b]0;x\\x07'; the options are --zin, --zout, --loss, --min-loss, "
       "--pin, --pout, --power, --series, --derate, --loss-tolerance, --min-return-loss, --parts, "
       "--alternatives, --tolerance, --table, --format and --help"},
      {{"t", "--loss", "3", "--derate", "2\n"},
       "cannot read '2\\n' as a factor for --derate; write a number such as 2 or 1.5"},
  });
}

// A comma with three digits after it may separate thousands or decimals; the message says how
// to write each. With other digits it is a decimal comma.
TEST(DesignErrors, AThousandsSeparatorIsRefusedAsAmbiguous) {
  expectUsageErrors({
      {{"pi", "--zin", "1,000", "--loss", "10"},
       "--zin 1,000 is ambiguous: write 1000 if the comma separates thousands, or 1.0 if it is a "
       "decimal comma"},
      {{"t", "--loss", "3", "--power", "2,500mW"},
       "--power 2,500mW is ambiguous: write 2500mW if the comma separates thousands, or 2.5mW if "
       "it is a decimal comma"},
      {{"t", "--table", "1:20:1,125"},
       "the loss 1,125 in --table is ambiguous: write 1125 if the comma separates thousands, or "
       "1.125 if it is a decimal comma"},
  });
  for (const std::string_view zin : {"62,5", "0,125", "1,0000", "1234,567"}) {
    SCOPED_TRACE(zin);
    EXPECT_EQ(run({"t", "--zin", zin, "--loss", "3"}).status, 0);
  }
}

// A number that is not 0 but too small for a double is below the limit, never 0.
TEST(DesignErrors, AValueThatUnderflowsGetsTheLimitMessage) {
  expectUsageErrors({
      {{"t", "--loss", "1e-400"}, "--loss 1e-400 dB is below the smallest loss designed, 0.001 dB"},
      {{"t", "--zin", "1e-400", "--loss", "3"},
       "--zin 1e-400 Ω is outside the impedances designed for, 1 µΩ to 1 TΩ"},
      {{"t", "--loss", "3", "--power", "1e-400mW"},
       "--power 1e-400mW is below the smallest power designed for, 1 pW"},
      {{"t", "--loss", "3", "--power", "-4000dBm"},
       "--power -4000dBm is below the smallest power designed for, 1 pW"},
      {{"t", "--table", "1e-400:1:0.1"},
       "the first loss of --table (1e-400 dB) is below the smallest loss designed, 0.001 dB"},
      {{"t", "--loss", "0e-400"},
       "0 dB between equal impedances is a plain wire; ask for a loss above 0 dB"},
  });
}

// A unit may follow its value as a word of its own; the design is the one without the space.
TEST(DesignOptions, AUnitAfterASpaceIsTheValuesUnit) {
  const Outcome spaced = run({"pi", "--loss", "10", "dB", "--power", "10", "W", "--zin", "50",
                              "ohm", "--zout=75", "\xCE\xA9", "--series", "E96"});
  const Outcome joined = run({"pi", "--loss", "10dB", "--power", "10W", "--zin", "50ohm", "--zout",
                              "75", "--series", "E96"});
  EXPECT_EQ(spaced.status, 0) << spaced.err;
  EXPECT_EQ(spaced.out, joined.out);
  EXPECT_EQ(run({"t", "--zin", "50", "R", "--loss", "3"}).out, run({"t", "--loss", "3"}).out);
  EXPECT_EQ(run({"t", "--table", "1:3:1", "dB"}).out, run({"t", "--table", "1:3:1"}).out);
  EXPECT_EQ(run({"t", "--pin", "40", "dBm", "--pout", "34", "DBM"}).out,
            run({"t", "--pin", "10", "--pout", "2.511886431509580"}).out);
  // A prefixed unit after a space belongs to the value: 250 mW is 250mW, 4.7 kΩ is 4.7k.
  EXPECT_EQ(run({"t", "--loss", "3", "--power", "250", "mW"}).out,
            run({"t", "--loss", "3", "--power", "0.25"}).out);
  EXPECT_EQ(run({"t", "--zin", "4.7", "k\xCE\xA9", "--zout", "1.5", "kohm", "--loss", "20"}).out,
            run({"t", "--zin", "4700", "--zout", "1500", "--loss", "20"}).out);
  // A tolerance is in percent, with its sign run in or as a word of its own.
  const Outcome percent = run({"t", "--loss", "3", "--tolerance", "5", "%"});
  EXPECT_EQ(percent.status, 0) << percent.err;
  EXPECT_EQ(percent.out, run({"t", "--loss", "3", "--tolerance", "5"}).out);
  EXPECT_EQ(percent.out, run({"t", "--loss", "3", "--tolerance", "5%"}).out);
  // A unit that the option does not take stays a word of its own.
  expectUsageErrors({
      {{"t", "--loss", "3", "W"},
       "unexpected argument 'W' after the network 't'; options start with --"},
      {{"t", "--loss", "3", "mW"},
       "unexpected argument 'mW' after the network 't'; options start with --"},
      {{"t", "--zin", "50", "kR", "--loss", "3"},
       "unexpected argument 'kR' after the network 't'; options start with --"},
      {{"t", "--loss", "3dB", "dB"},
       "cannot read '3dB dB' as a loss for --loss; write dB such as 10 or 3,5"},
  });
}

// The minimum loss as the heading shows it, typed back, designs at the minimum; just below it,
// the message names the minimum as the heading does.
TEST(DesignOptions, TheMinimumAsShownIsTheMinimum) {
  struct Pair {
    std::string_view network, zin, zout;
  };
  for (const Pair& p : {Pair{"pi", "50", "75"}, Pair{"t", "75", "50"}, Pair{"t", "50", "600"},
                        Pair{"h", "50", "50.000001"}, Pair{"o", "1", "1e9"},
                        // A minimum below the smallest loss that may be asked otherwise.
                        Pair{"pi", "50", "50.0000001"}}) {
    SCOPED_TRACE(std::string(p.network) + " " + std::string(p.zin) + " " + std::string(p.zout));
    const Outcome atMinimum =
        run({p.network, "--zin", p.zin, "--zout", p.zout, "--min-loss", "--format", "json"});
    const Outcome text = run({p.network, "--zin", p.zin, "--zout", p.zout, "--loss", "100"});
    ASSERT_EQ(text.status, 0) << text.err;
    // "… loss 100 dB (minimum 5.719 dB)"
    const std::string heading = lines(text.out).front();
    const std::size_t from = heading.find("(minimum ") + 9;
    const std::string shown = heading.substr(from, heading.find(" dB)") - from);
    const Outcome typedBack =
        run({p.network, "--zin", p.zin, "--zout", p.zout, "--loss", shown, "--format", "json"});
    ASSERT_EQ(typedBack.status, 0) << typedBack.err;
    EXPECT_EQ(typedBack.out, atMinimum.out);
    // One unit less in the last figure shown.
    const std::size_t point = shown.find('.');
    const int decimals = point == std::string::npos ? 0 : int(shown.size() - point - 1);
    const double below = std::stod(shown) - std::pow(10.0, -decimals);
    std::ostringstream belowText;
    belowText.precision(decimals);
    belowText << std::fixed << below;
    const Outcome refused =
        run({p.network, "--zin", p.zin, "--zout", p.zout, "--loss", belowText.str()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("below the minimum loss of " + shown + " dB"), std::string::npos)
        << refused.err;
  }
}

TEST(DesignHelp, UsageOnStandardOutput) {
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"--help"}, {"t", "--loss", "x", "--help"}}) {
    const Outcome r = run(arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Usage:\n  attenuator design NETWORK"));
    for (const char* word :
         {"--zin", "--zout", "--loss", "--min-loss", "--pin", "--pout", "--power", "--series",
          "--derate", "--table", "--format", "Examples"}) {
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    for (const std::string& line : lines(r.out)) EXPECT_LE(design::displayWidth(line), 80u) << line;
  }
}

using Json = nlohmann::json;

std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  return keys;
}

void expectShape(const Json& design, std::size_t resistorCount) {
  EXPECT_EQ(keysOf(design),
            (std::vector<std::string>{"alternatives", "impedanceIn", "impedanceOut", "loss",
                                      "minimumLoss", "network", "powerIn", "resistors", "series",
                                      "tolerance", "withStandard"}));
  ASSERT_EQ(design["resistors"].size(), resistorCount);
  for (const Json& r : design["resistors"]) {
    EXPECT_EQ(keysOf(r),
              (std::vector<std::string>{"connection", "exact", "name", "parts", "powerExact",
                                        "powerStandard", "rating", "standard"}));
    for (const Json& part : r["parts"]) {
      EXPECT_EQ(keysOf(part), (std::vector<std::string>{"powerStandard", "rating", "value"}));
    }
  }
  if (!design["withStandard"].is_null()) {
    EXPECT_EQ(
        keysOf(design["withStandard"]),
        (std::vector<std::string>{"loss", "returnLossIn", "returnLossOut", "vswrIn", "vswrOut"}));
  }
  for (const Json& a : design["alternatives"]) {
    EXPECT_EQ(keysOf(a),
              (std::vector<std::string>{"loss", "returnLossIn", "returnLossOut", "values"}));
    EXPECT_EQ(a["values"].size(), resistorCount);
  }
  if (!design["tolerance"].is_null()) {
    EXPECT_EQ(keysOf(design["tolerance"]),
              (std::vector<std::string>{"lossMax", "lossMin", "percent", "returnLossInMin",
                                        "returnLossOutMin"}));
  }
}

// The pairs, their parts' shares of the power, the runners-up and the tolerance, read back:
// the 20 dB PI of 75 || 330 and 240 + 7.5 ohms (see the text's test).
TEST(DesignJson, PairsAlternativesAndToleranceParseBack) {
  const Outcome r = run({"pi", "--loss", "20", "--power", "10", "--parts", "2", "--tolerance", "5",
                         "--alternatives", "2", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json design = Json::parse(r.out);
  expectShape(design, 3);
  const Json& r4 = design["resistors"][0];
  EXPECT_EQ(r4["connection"], "parallel");
  EXPECT_NEAR(r4["standard"].get<double>(), 550.0 / 9, 1e-9);
  EXPECT_EQ(r4["parts"][0]["value"], 75.0);
  EXPECT_EQ(r4["parts"][1]["value"], 330.0);
  EXPECT_NEAR(r4["parts"][0]["powerStandard"].get<double>(), 500 / (550.0 / 9) * 330 / 405, 1e-6);
  EXPECT_EQ(r4["parts"][1]["rating"], 5.0);
  const Json& r5 = design["resistors"][1];
  EXPECT_EQ(r5["connection"], "series");
  EXPECT_EQ(r5["parts"][1]["value"], 7.5);
  EXPECT_EQ(r5["parts"][1]["rating"], 0.1);
  EXPECT_TRUE(design["withStandard"]["returnLossIn"].is_null()) << "an exact pad";
  ASSERT_EQ(design["alternatives"].size(), 2u);
  // A runner-up differs from the choice in some value, and scores no better: its loss is off
  // by at least as much, or its match is no better.
  for (const Json& alternative : design["alternatives"]) {
    EXPECT_EQ(keysOf(alternative["values"]), (std::vector<std::string>{"R4", "R5", "R6"}));
    EXPECT_TRUE(alternative["values"]["R4"] != r4["standard"] ||
                alternative["values"]["R5"] != r5["standard"] ||
                alternative["values"]["R6"] != design["resistors"][2]["standard"]);
  }
  const Json& t = design["tolerance"];
  EXPECT_EQ(t["percent"], 5.0);
  EXPECT_LT(t["lossMin"].get<double>(), 20);
  EXPECT_GT(t["lossMax"].get<double>(), 20);
  // 5 % parts can spoil an exact match, but not by much: a return loss above 25 dB.
  EXPECT_GT(t["returnLossInMin"].get<double>(), 25);
  EXPECT_GT(t["returnLossOutMin"].get<double>(), 25);

  // One part a resistor: single, and the one part; no tolerance, no runners-up.
  const Json plain = Json::parse(run({"t", "--loss", "10", "--format", "json"}).out);
  expectShape(plain, 3);
  EXPECT_EQ(plain["resistors"][1]["connection"], "single");
  ASSERT_EQ(plain["resistors"][1]["parts"].size(), 1u);
  EXPECT_EQ(plain["resistors"][1]["parts"][0]["value"], plain["resistors"][1]["standard"]);
  EXPECT_TRUE(plain["resistors"][1]["parts"][0]["powerStandard"].is_null());
  EXPECT_TRUE(plain["alternatives"].empty());
  EXPECT_TRUE(plain["tolerance"].is_null());
}

TEST(DesignJson, ParsesBackWithExactlyTheFields) {
  const Outcome r = run(
      {"pi", "--zin", "50", "--zout", "75", "--loss", "10", "--power", "10", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json design = Json::parse(r.out);
  expectShape(design, 3);
  EXPECT_EQ(design["network"], "pi");
  EXPECT_EQ(design["impedanceIn"], 50.0);
  EXPECT_EQ(design["impedanceOut"], 75.0);
  EXPECT_EQ(design["loss"], 10.0);
  EXPECT_NEAR(design["minimumLoss"].get<double>(), 5.7195, 1e-4);
  EXPECT_EQ(design["powerIn"], 10.0);
  EXPECT_EQ(design["series"], "E24");
  const std::vector<std::string> names = {"R4", "R5", "R6"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(design["resistors"][i]["name"], names[i]);
  EXPECT_NEAR(design["resistors"][0]["exact"].get<double>(), 77.107, 1e-3);
  EXPECT_NEAR(design["resistors"][0]["powerExact"].get<double>(), 6.4845, 1e-3);
  // Each standard value is an E24 value near its exact one, rated for twice what it takes.
  const std::vector<double> e24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                   3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
  std::vector<double> standard;
  for (const Json& resistor : design["resistors"]) {
    const double value = resistor["standard"].get<double>();
    const double exact = resistor["exact"].get<double>();
    const double mantissa = value / std::pow(10.0, std::floor(std::log10(value)));
    EXPECT_TRUE(std::any_of(e24.begin(), e24.end(), [&](double e) {
      return std::abs(e - mantissa) < 1e-9;
    })) << value;
    EXPECT_LT(std::abs(std::log(value / exact)), std::log(1.25)) << value << " for " << exact;
    EXPECT_GE(resistor["rating"].get<double>(), 2 * resistor["powerStandard"].get<double>());
    standard.push_back(value);
  }
  // The return losses of those values, worked through the circuit by hand: the input sees R4
  // beside R5 in series with R6 beside the 75 ohm load; the output, the same from the other
  // side with the 50 ohm source.
  const auto parallel = [](double a, double b) { return a * b / (a + b); };
  const auto returnLoss = [](double seen, double port) {
    return -20 * std::log10(std::abs((seen - port) / (seen + port)));
  };
  const double seenIn = parallel(standard[0], standard[1] + parallel(standard[2], 75));
  const double seenOut = parallel(standard[2], standard[1] + parallel(standard[0], 50));
  EXPECT_NEAR(design["withStandard"]["returnLossIn"].get<double>(), returnLoss(seenIn, 50), 1e-9);
  EXPECT_NEAR(design["withStandard"]["returnLossOut"].get<double>(), returnLoss(seenOut, 75), 1e-9);
}

TEST(DesignJson, NullWhereAFigureDoesNotApply) {
  // No series, no power.
  Json plain = Json::parse(run({"t", "--loss", "10", "--series", "none", "--format", "json"}).out);
  expectShape(plain, 3);
  EXPECT_TRUE(plain["series"].is_null());
  EXPECT_TRUE(plain["powerIn"].is_null());
  EXPECT_TRUE(plain["withStandard"].is_null());
  for (const Json& r : plain["resistors"]) {
    for (const char* field : {"standard", "powerExact", "powerStandard", "rating"}) {
      EXPECT_TRUE(r[field].is_null()) << field;
    }
  }
  // The minimum loss: a T arm is a wire, a PI shunt is not there.
  Json tee =
      Json::parse(run({"t", "--zin", "50", "--zout", "600", "--min-loss", "--format", "json"}).out);
  EXPECT_EQ(tee["resistors"][0]["exact"], 0.0);
  EXPECT_EQ(tee["resistors"][0]["standard"], 0.0);
  EXPECT_EQ(tee["loss"], tee["minimumLoss"]);
  Json pi = Json::parse(
      run({"pi", "--zin", "50", "--zout", "600", "--min-loss", "--format", "json"}).out);
  EXPECT_TRUE(pi["resistors"][2]["exact"].is_null());
  EXPECT_TRUE(pi["resistors"][2]["standard"].is_null());
  // A perfect match: 10-ohm arms for a 30-ohm splitter are in every series.
  Json splitter = Json::parse(run({"splitter", "--zin", "30", "--format", "json"}).out);
  expectShape(splitter, 3);
  EXPECT_TRUE(splitter["withStandard"]["returnLossIn"].is_null());
  EXPECT_EQ(splitter["withStandard"]["vswrIn"], 1.0);
  EXPECT_EQ(splitter["minimumLoss"], 0.0);
}

TEST(DesignJson, ATableIsAnArrayOfDesigns) {
  const Outcome r = run({"o", "--table", "1:20:1", "--power", "40dBm", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json all = Json::parse(r.out);
  ASSERT_TRUE(all.is_array());
  ASSERT_EQ(all.size(), 20u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    expectShape(all[i], 4);
    EXPECT_DOUBLE_EQ(all[i]["loss"].get<double>(), 1.0 + i);
    EXPECT_DOUBLE_EQ(all[i]["powerIn"].get<double>(), 10.0);
  }
}

// Written a design at a time, a table still reads as one document laid out as the whole
// document's own two-space dump, to the byte; so does a single design.
TEST(DesignJson, WrittenAsOneDocumentWouldBe) {
  const std::vector<std::vector<std::string_view>> commands = {
      {"h", "--zin", "50", "--zout", "75", "--table", "6:8:0.5", "--power", "1", "--format",
       "json"},
      {"t", "--table", "3:3:1", "--format", "json"},
      {"splitter", "--power", "1", "--series", "none", "--format", "json"},
  };
  for (const std::vector<std::string_view>& command : commands) {
    const Outcome r = run(command);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(r.out).dump(2) + "\n", r.out) << command[0];
  }
}

// Each loss is FROM + i STEP in the decimals given: 0.1 + 2 x 0.1 is 0.3, not the sum's
// 0.30000000000000004, and the 600th of 0.1:60:0.1 is 60.
TEST(DesignJson, TableLossesHaveTheDecimalsGiven) {
  const Json all =
      Json::parse(run({"pi", "--table", "0.1:60:0.1", "--series", "none", "--format", "json"}).out);
  ASSERT_EQ(all.size(), 600u);
  EXPECT_EQ(all[2]["loss"].get<double>(), 0.3);
  EXPECT_EQ(all[6]["loss"].get<double>(), 0.7);
  EXPECT_EQ(all[599]["loss"].get<double>(), 60.0);
  const Json quarters =
      Json::parse(run({"t", "--table", "1.25:2:0.25", "--series", "none", "--format", "json"}).out);
  ASSERT_EQ(quarters.size(), 4u);
  EXPECT_EQ(quarters[3]["loss"].get<double>(), 2.0);
  const std::vector<std::string> rows =
      lines(run({"pi", "--table", "0.1:0.5:0.1", "--series", "none", "--format", "csv"}).out);
  ASSERT_EQ(rows.size(), 1u + 5 * 3);
  EXPECT_TRUE(rows[7].starts_with("pi,50,50,0.3,0,,,R4,")) << rows[7];
}

TEST(DesignCsv, AHeaderAndOneRowAResistor) {
  const Outcome r =
      run({"h", "--zin", "50", "--zout", "75", "--table", "6:8:0,5", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  ASSERT_EQ(rows.size(), 1u + 5 * 5);
  EXPECT_EQ(rows[0],
            "network,impedanceIn,impedanceOut,loss,minimumLoss,powerIn,series,name,exact,standard,"
            "powerExact,powerStandard,rating,withStandard.loss,withStandard.returnLossIn,"
            "withStandard.returnLossOut,withStandard.vswrIn,withStandard.vswrOut,connection,part1,"
            "part2,tolerance.percent,tolerance.lossMin,tolerance.lossMax,"
            "tolerance.returnLossInMin,tolerance.returnLossOutMin");
  for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 25);
  EXPECT_TRUE(rows[1].starts_with("h,50,75,6,5.71947")) << rows[1];
  EXPECT_NE(rows[1].find(",E24,R1a,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find(",,,,"), std::string::npos) << "no power: empty fields";
}

// Whether a figure in `line` is negative: a minus at the start of a number, "-3" but not
// "bridged-t" or the lone "-" of a rating that does not apply.
bool showsNegativeFigure(std::string_view line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const bool starts = i == 0 || line[i - 1] == ' ' || line[i - 1] == ',';
    if (starts && line[i] == '-' && line[i + 1] >= '0' && line[i + 1] <= '9') return true;
  }
  return false;
}

// Text of every network, with and without power, series and table: within 80 columns, and
// never a negative figure.
TEST(DesignText, FitsEightyColumnsAndNeverShowsANegativeValue) {
  const std::vector<std::vector<std::string_view>> designs = {
      {"t", "--loss", "10"},
      {"pi", "--zin", "50", "--zout", "75", "--loss", "10", "--power", "10", "--series", "E192"},
      {"bridged-t", "--loss", "0.1", "--power", "2k"},
      {"l", "--zin", "4.7", "--zout", "600", "--power", "1"},
      {"h", "--zin", "600", "--zout", "50", "--min-loss", "--power", "1k", "--derate", "1.5"},
      {"o", "--zin", "50", "--zout", "600", "--min-loss", "--power", "100m", "--series", "E6"},
      {"splitter", "--zin", "4k7", "--power", "30dBm"},
      {"t", "--table", "0.1:60:0.1", "--series", "E96", "--power", "1"},
      {"bridged-t", "--table", "1:60:1", "--power", "1"},
      {"o", "--zin", "600", "--zout", "50", "--table", "17:20:1", "--series", "none"},
      {"bridged-t", "--loss", "40", "--power", "1k", "--parts", "2", "--tolerance", "5",
       "--alternatives", "20"},
      {"h", "--zin", "600", "--zout", "50", "--table", "17:20:1", "--power", "1", "--parts", "2",
       "--tolerance", "1", "--alternatives", "3"},
      // Four pairs in a table row: their line goes on in a second one.
      {"bridged-t", "--table", "1:3:1", "--parts", "2"},
      // Impedances given in full and long figures: headings of 81 to 84 columns unwrapped.
      {"pi", "--zin", "49.999999", "--zout", "50.000001", "--loss", "12.345", "--power", "123.45m"},
      {"t", "--zin", "1.2345678901234", "--zout", "1.2345678901235", "--min-loss", "--power",
       "123.45m"},
      {"pi", "--zin", "123.456789012345m", "--zout", "123.456789012346m", "--table",
       "0.001:0.003:0.001", "--power", "1p"},
  };
  for (const auto& arguments : designs) {
    SCOPED_TRACE(std::string(arguments[0]) + " " + std::string(arguments[1]));
    const Outcome r = run(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& line : lines(r.out)) {
      EXPECT_LE(design::displayWidth(line), 80u) << line;
      EXPECT_FALSE(showsNegativeFigure(line)) << line;
    }
  }
}

// A figure too wide for its column still has a space before it.
// A heading too wide for 80 columns goes on in a second line after a comma, nothing lost.
TEST(DesignText, AWideHeadingIsWrappedAfterAComma) {
  const std::vector<std::string> rows =
      lines(run({"pi", "--zin", "49.999999", "--zout", "50.000001", "--loss", "12.3456", "--power",
                 "123.46m"})
                .out);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "PI pad, 49.999999 Ω to 50.000001 Ω, loss 12.35 dB (minimum 0.001737 dB),");
  EXPECT_EQ(rows[1], "123.5 mW in");
  EXPECT_EQ(rows[2], "");
}

TEST(DesignText, ColumnsNeverRunTogether) {
  const std::vector<std::vector<std::string_view>> designs = {
      {"t", "--loss", "3", "--power", "1p"},
      {"pi", "--loss", "200", "--power", "1p", "--series", "E192"},
      {"t", "--loss", "6", "--power", "1", "--derate", "12.345678"},
      {"t", "--loss", "6", "--power", "1", "--derate", "1.5"},
      {"t", "--loss", "6", "--power", "1k", "--derate", "99.99999999999"},
  };
  for (const auto& arguments : designs) {
    std::string joined;
    for (const std::string_view a : arguments) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Outcome r = run(arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& line : lines(r.out)) {
      EXPECT_LE(design::displayWidth(line), 80u) << line;
      // A unit or the derating sign ends its column: a space or the line's end follows.
      if (line.starts_with("With ")) continue;  // VSWR
      for (const std::string_view end : {"W", "Ω", "×"}) {
        for (std::size_t at = line.find(end); at != std::string::npos;
             at = line.find(end, at + 1)) {
          const std::size_t next = at + end.size();
          EXPECT_TRUE(next == line.size() || line[next] == ' ' || line[next] == ',') << line;
        }
      }
    }
  }
  // The factor as given, cut to ten characters; the column widens to hold it and a space.
  const auto ratingHead = [](std::string_view derate) {
    const std::string out = run({"t", "--loss", "6", "--power", "1", "--derate", derate}).out;
    const std::size_t at = out.find("Rating");
    return out.substr(out.rfind("with E24", at), out.find('\n', at) - out.rfind("with E24", at));
  };
  EXPECT_EQ(ratingHead("12.345678"), "with E24 Rating 12.345678×");
  EXPECT_EQ(ratingHead("99.999"), "with E24 Rating 99.999×");
  EXPECT_EQ(ratingHead("99.99999999999"), "with E24 Rating 99.9999999×");
  EXPECT_NE(run({"t", "--loss", "6", "--power", "1", "--derate", "1.5"}).out.find("Rating 1.5×"),
            std::string::npos);
}

// 50 and 50.000001 ohms both show as "50 Ω" in four figures; the title gives them in full.
// Their minimum loss is 20 log10(sqrt(r) + sqrt(r - 1)) with r = 1.00000002: 0.001228 dB.
TEST(DesignText, ImpedancesThatDifferBeyondFourFiguresAreToldApart) {
  const Outcome r = run({"t", "--zout", "50.000001", "--min-loss"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out)[0], "T pad, 50 Ω to 50.000001 Ω, loss 0.001228 dB (the minimum)");
}

TEST(DesignText, TheMinimumLossShowsAWireAndAnOpenShunt) {
  const Outcome tee = run({"t", "--zin", "50", "--zout", "75", "--min-loss"});
  EXPECT_NE(tee.out.find("R1              0 Ω        0 Ω"), std::string::npos) << tee.out;
  EXPECT_NE(tee.out.find("(the minimum)"), std::string::npos) << tee.out;
  const Outcome pi = run({"pi", "--zin", "50", "--zout", "75", "--min-loss"});
  EXPECT_NE(pi.out.find("R6             open       open"), std::string::npos) << pi.out;
  EXPECT_NE(pi.out.find("R4           86.6 Ω"), std::string::npos) << pi.out;
  EXPECT_NE(pi.out.find("R5           43.3 Ω"), std::string::npos) << pi.out;
}

TEST(DesignText, TheValuesAndWhatTheStandardOnesGive) {
  // 10 dB T at 50 ohms: 27, 36, 27 ohms give 27 + 36 || 77 = 51.531 ohms at both ports, a
  // reflection of 1.531 / 101.531: 36.43 dB and a VSWR of 1.031. Of 1 V in, 24.531 / 51.531 V
  // reach the shunt and 50 / 77 of that the load: 10.07 dB.
  const Outcome r = run({"t", "--loss", "10", "--power", "1"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> rows = lines(r.out);
  EXPECT_EQ(rows[0], "T pad, 50 Ω to 50 Ω, loss 10 dB, 1 W in");
  EXPECT_NE(r.out.find("R1          25.97 Ω       27 Ω"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("R2          35.14 Ω       36 Ω"), std::string::npos) << r.out;
  EXPECT_EQ(rows.back(),
            "With E24: loss 10.07 dB, return loss 36.43/36.43 dB, VSWR 1.031/1.031 (in/out)");
  const Outcome perfect = run({"splitter", "--zin", "30"});
  EXPECT_NE(perfect.out.find("return loss ∞/∞ dB, VSWR 1/1"), std::string::npos) << perfect.out;
}

}  // namespace

// A 20 dB PI at 50 ohms is 550/9 = 61.11, 247.5, 61.11 ohms: 75 || 330 is 24750 / 405 = 550/9
// and 240 + 7.5 is 247.5, so two E24 parts make it exactly. At 10 W in, R4 takes 500 / 61.11
// = 8.182 W, of which 75 ohms 330 / 405 and 330 ohms 75 / 405; R5 takes 20.12^2 / 247.5 =
// 1.636 W, shared 240 : 7.5; twice 49.6 mW needs 100 mW.
TEST(DesignText, PairsTheirPartsTheToleranceAndTheRunnersUp) {
  const Outcome r = run({"pi", "--loss", "20", "--power", "10", "--parts", "2", "--tolerance", "5",
                         "--alternatives", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  const auto at =
      std::find(rows.begin(), rows.end(),
                "R4          61.11 Ω    61.11 Ω       8.182 W     8.182 W         20 W");
  ASSERT_NE(at, rows.end()) << r.out;
  EXPECT_EQ(at[1], "        = 75 Ω ∥ 330 Ω");
  EXPECT_EQ(at[2], "                          75 Ω                   6.667 W         20 W");
  EXPECT_EQ(at[3], "                         330 Ω                   1.515 W          5 W");
  EXPECT_EQ(at[5], "        = 240 Ω + 7.5 Ω");
  EXPECT_EQ(at[7], "                         7.5 Ω                  49.59 mW       100 mW");
  EXPECT_NE(r.out.find("With E24: loss 20 dB, return loss ∞/∞ dB"), std::string::npos);
  EXPECT_NE(r.out.find("\nWith 5 % parts: loss 19."), std::string::npos) << r.out;
  const auto next = std::find(rows.begin(), rows.end(), "Next by the same rule:");
  ASSERT_NE(next, rows.end()) << r.out;
  EXPECT_EQ(next[1], "                R4        R5        R6   loss dB  RL in dB RL out dB");
  ASSERT_EQ(rows.end() - next, 5) << "three runners-up";
  EXPECT_TRUE(next[2].starts_with("      1.")) << next[2];
  EXPECT_TRUE(next[4].starts_with("      3.")) << next[4];
}
