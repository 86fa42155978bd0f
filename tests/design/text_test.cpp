// SPDX-License-Identifier: MIT
// `attenuator design` in process: its text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "design/quantity_format.h"
#include "run_design.h"

namespace {

using namespace design_test;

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
      // Parts of a package, the widest counts and values; a splitter of many ways.
      {"pi", "--power", "10", "--package", "2512", "--derate", "1", "--table", "35:40:5",
       "--series", "E192"},
      {"bridged-t", "--loss", "3", "--zin", "1.2345678M", "--power", "200m", "--package", "0201",
       "--ambient", "0", "--parts", "2"},
      {"splitter", "--ways", "16", "--power", "1", "--package", "1206", "--ambient", "100"},
      {"t", "--loss", "10", "--power", "1", "--package", "0603", "--frequency", "1M:6G"},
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
  EXPECT_NE(pi.out.find("R4          86.60 Ω"), std::string::npos) << pi.out;
  EXPECT_NE(pi.out.find("R5          43.30 Ω"), std::string::npos) << pi.out;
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
  // Z/3 each: an exact 10 ohms keeps its zeros, the part of 10 ohms is nominal.
  EXPECT_NE(perfect.out.find("R1          10.00 Ω       10 Ω"), std::string::npos) << perfect.out;
  EXPECT_NE(perfect.out.find("return loss ∞/∞ dB, VSWR 1.000/1.000"), std::string::npos)
      << perfect.out;
}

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
  EXPECT_NE(r.out.find("With E24: loss 20.00 dB, return loss ∞/∞ dB"), std::string::npos);
  EXPECT_NE(r.out.find("\nWith 5 % parts: loss 19."), std::string::npos) << r.out;
  // Both ports' figures as every other line writes them, "in/out": of a symmetric pad, whose
  // corners mirror each other, the same.
  const std::string worst = "return loss at least ";
  const std::size_t from = r.out.find(worst, r.out.find("\nWith 5 % parts")) + worst.size();
  const std::string figures = r.out.substr(from, r.out.find(" dB", from) - from);
  const std::size_t slash = figures.find('/');
  ASSERT_NE(slash, std::string::npos) << figures;
  EXPECT_EQ(figures.substr(0, slash), figures.substr(slash + 1)) << figures;
  const auto next = std::find(rows.begin(), rows.end(), "Next by the same rule:");
  ASSERT_NE(next, rows.end()) << r.out;
  EXPECT_EQ(next[1], "                R4        R5        R6   loss dB  RL in dB RL out dB");
  ASSERT_EQ(rows.end() - next, 5) << "three runners-up";
  EXPECT_TRUE(next[2].starts_with("      1.")) << next[2];
  EXPECT_TRUE(next[4].starts_with("      3.")) << next[4];
}

// The 3 dB T of 8.55 / 141.9 / 8.55 Ω with 2 W from a 50 Ω source (see the power sharing's
// test): each position one 2512, R2 at 0.4842 W with a margin of 1 W / 0.4842 W = 2.065, its
// film at 25 + 85 × 0.4842 = 66.16 °C, and 1.413 W with the output open.
TEST(DesignText, PartsOfAPackageAndWhatAFaultDoesToThem) {
  const Outcome r =
      run({"t", "--loss", "3", "--power", "2", "--package", "2512", "--series", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  const auto has = [&rows](std::string_view text) {
    return std::any_of(rows.begin(), rows.end(), [text](const std::string& row) {
      return row.find(text) != std::string::npos;
    });
  };
  // Up to 70 °C the part takes its rating, written once.
  EXPECT_TRUE(
      has("In 2512 thick film: 1 W a part at 25 °C (its rating to 70 °C, none at 155 °C),"));
  // Above it the derated figure, and the rating it comes from: a thin-film 0805's 125 mW
  // falls to 0 at 125 °C, to 125 × 40 / 55 = 90.91 mW at 85 °C.
  EXPECT_NE(run({"t", "--loss", "10", "--power", "0.5", "--package", "0805", "--film", "thin",
                 "--ambient", "85"})
                .out.find("In 0805 thin film: 90.91 mW a part at 85 °C (125 mW to 70 °C, none at "
                          "125 °C),\n"),
            std::string::npos);
  EXPECT_TRUE(has("R2        141.9 Ω                    484.2 mW   2.065×  66.16 °C")) << r.out;
  EXPECT_TRUE(has("R2             1.413 W    41.30 mW")) << r.out;
  EXPECT_TRUE(has("Warning: R2 would take 1.413 W with the output open,")) << r.out;
  EXPECT_FALSE(has("Rating")) << "the package rates the parts";

  // Twelve of 1206 share R4 of the 20 dB PI at 2 W: 1.636 W / 0.125 W = 13.1, so 14.
  const Outcome shared = run({"pi", "--loss", "20", "--power", "2", "--package", "1206"});
  ASSERT_EQ(shared.status, 0) << shared.err;
  EXPECT_NE(shared.out.find("= 14 × "), std::string::npos) << shared.out;
}

// Three ways: arms of Z / 2, 9.542 dB to each output and between two, all three drawn.
TEST(DesignText, SplitterOfMoreWays) {
  const Outcome r = run({"splitter", "--ways", "3", "--series", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("splitter, 50 Ω to 50 Ω, loss 9.542 dB to each output"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("└────███────o output 3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("R4          25.00 Ω"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Isolation between two outputs: 9.542 dB"), std::string::npos) << r.out;
}

}  // namespace
