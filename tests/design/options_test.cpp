// SPDX-License-Identifier: MIT
// `attenuator design` in process: how options and their units are read, and --help.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/quantity_format.h"
#include "run_design.h"

namespace {

using namespace design_test;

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
  // Names of formats and series in either case.
  EXPECT_EQ(run({"t", "--loss", "3", "--format", "JSON", "--series", "e24"}).out,
            run({"t", "--loss", "3", "--format", "json", "--series", "E24"}).out);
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

}  // namespace
