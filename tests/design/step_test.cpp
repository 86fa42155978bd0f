// SPDX-License-Identifier: MIT
// `attenuator design step`: its arguments and errors, and what the text, CSV and SPICE hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "design/quantity_format.h"
#include "run_design.h"

namespace {

using design_test::expectUsageErrors;
using design_test::lines;
using design_test::run;

std::size_t countStarting(const std::vector<std::string>& rows, std::string_view start) {
  return static_cast<std::size_t>(std::count_if(
      rows.begin(), rows.end(), [start](const std::string& r) { return r.starts_with(start); }));
}

TEST(DesignStep, BadInputIsOneLineAndStatus2) {
  expectUsageErrors({
      {{"step"},
       "a step attenuator needs its sections: --sections 0.5,1,2,4,8,16,32 or --bits 7 --step "
       "0.5"},
      {{"step", "--sections", "1,0,2"},
       "the section '0' is no loss: every section's loss is above 0 dB"},
      {{"step", "--sections", "1,-3"},
       "the section '-3' is no loss: every section's loss is above 0 dB"},
      {{"step", "--sections", "10,201"},
       "the section '201' is above the largest single pad, 200 dB"},
      {{"step", "--sections", "1,x"},
       "the section 'x' is not a loss: give dB such as 0.5 or 10, separated by commas"},
      {{"step", "--sections", "1,1,1,1,1,1,1,1,1,1,1,1,1"},
       "--sections gives 13 sections; a bank has at most 12 (4096 settings)"},
      {{"step", "--bits", "13", "--step", "1"},
       "--bits must be a whole number from 1 to 12, not '13'"},
      {{"step", "--bits", "9", "--step", "1"},
       "--bits 9 --step 1 makes a section above the largest single pad, 200 dB"},
      {{"step", "--bits", "3"}, "--bits goes with --step: --bits 7 --step 0.5 gives 0.5 to 32 dB"},
      {{"step", "--bits", "3", "--step", "1", "--sections", "1"},
       "give the sections once: --sections DB,DB,... or --bits N with --step DB"},
      {{"step", "--bits", "3", "--step", "1", "--format", "spice", "--setting", "8"},
       "there is no setting '8': the 3 sections have settings 0 to 7"},
      {{"step", "--bits", "3", "--step", "1", "--format", "spice", "--setting", "2.5"},
       "there is no setting '2.5': the 3 sections have settings 0 to 7"},
      {{"step", "--bits", "3", "--step", "1", "--setting", "2"},
       "--setting picks the setting of the SPICE netlist; give --format spice too"},
      {{"step", "--bits", "3", "--step", "1", "--network", "l"},
       "unknown network 'l' for --network; a step attenuator's sections are pi, t or bridged-t"},
      {{"step", "--bits", "3", "--step", "1", "--loss", "3"},
       "--loss is for a single pad; a step attenuator takes --sections (or --bits and --step) "
       "between one --zin"},
      {{"step", "--bits", "3", "--step", "1", "--trials", "10"},
       "--trials is the Monte Carlo of --tolerance; give a --tolerance too"},
      {{"step", "--bits", "3", "--step", "1", "--settings", "worst"},
       "--settings takes the word all, not 'worst'; without it the text shows the ten worst "
       "settings"},
      {{"step", "--bits", "3", "--step", "1", "--parts", "2", "--series", "none"},
       "--parts 2 combines parts of a series; give a --series other than none"},
      {{"step", "--bits", "3", "--step", "1", "--frequency", "1M:6G"},
       "--frequency measures the bank with its chips' parasitics; give a --package too"},
      {{"step", "--bits", "3", "--step", "1", "--package", "0204"},
       "unknown package '0204' for --package; choose 0201, 0402, 0603, 0805, 1206, 1210, 2010 "
       "or 2512"},
  });
}

// --bits 7 --step 0.5 is --sections 0.5,1,2,4,8,16,32; the text has a row a section, three
// resistors each, the ten worst settings and the summary; --settings all has all 128.
TEST(DesignStep, TextOfTheTenWorstOrEverySetting) {
  const auto bits = run({"step", "--bits", "7", "--step", "0.5", "--power", "1"});
  const auto listed = run({"step", "--sections", "0.5,1,2,4,8,16,32", "--power", "1 W"});
  ASSERT_EQ(bits.status, 0) << bits.err;
  EXPECT_EQ(bits.out, listed.out);
  const std::vector<std::string> rows = lines(bits.out);
  EXPECT_EQ(rows[0],
            "Step attenuator, 7 PI sections between 50 \xCE\xA9, 0 to 63.5 dB in 128 settings");
  EXPECT_EQ(countStarting(rows, "  7  32 dB"), 1u);
  EXPECT_EQ(countStarting(rows, "  7  R"), 3u);
  EXPECT_NE(bits.out.find("The 10 worst settings of 128, by loss error:"), std::string::npos);
  EXPECT_NE(bits.out.find("  accuracy             \xC2\xB1("), std::string::npos);
  for (const std::string& r : rows) EXPECT_LE(design_test::lines(r).size(), 1u);

  const auto all = run({"step", "--bits", "7", "--step", "0.5", "--settings", "all"});
  ASSERT_EQ(all.status, 0) << all.err;
  const std::vector<std::string> allRows = lines(all.out);
  const auto first = std::find(allRows.begin(), allRows.end(), "Every setting:");
  ASSERT_NE(first, allRows.end());
  // The heading of the columns, then 128 settings up to the blank line before the summary.
  const auto blank = std::find(first, allRows.end(), "");
  EXPECT_EQ(blank - first, 2 + 128);
  EXPECT_EQ(first[2].substr(0, 20), "        0  .......  ");
  EXPECT_EQ(first[2 + 37].substr(0, 20), "       37  1.1..1.  ");
}

// In a package, with a power, each resistor's least margin and hottest film stand where its
// rating would: 1 W into a 10 dB PI of 50 ohms puts 0.5195 W in R4, which a thick-film 2512
// of 1 W at 25 °C takes with a margin of 1.925: enough for --derate 1.5, and below the default
// of 2, which refuses the bank.
TEST(DesignStep, PackageMarginsInPlaceOfRatings) {
  const auto r = run({"step", "--sections", "10", "--series", "none", "--power", "1", "--package",
                      "2512", "--derate", "1.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Power       Margin  Film\n"), std::string::npos);
  EXPECT_NE(r.out.find("  1  R4    96.25 \xCE\xA9     519.5 mW    1.925\xC3\x97  "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("every margin at least 1.5\xC3\x97"), std::string::npos);
  // At the default --derate 2 the 1 W chip takes 500 mW, less than R4's 519.5 mW: refused,
  // since a bank keeps one part a position.
  const auto refused =
      run({"step", "--sections", "10", "--series", "none", "--power", "1", "--package", "2512"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("--package 2512: section 1's R4 dissipates 519.5 mW in a part, and "
                             "each part may take 500.0 mW"),
            std::string::npos)
      << refused.err;
}

// The summary with every line it may have, each within 80 columns.
TEST(DesignStep, SummaryFitsEightyColumns) {
  const auto r = run({"step", "--bits", "6", "--step", "0.5", "--package", "0603", "--frequency",
                      "1M:3G", "--power", "20m", "--tolerance", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::size_t start = 0;
  for (std::size_t end = r.out.find('\n'); end != std::string::npos;
       start = end + 1, end = r.out.find('\n', start)) {
    const std::string_view row = std::string_view(r.out).substr(start, end - start);
    EXPECT_LE(design::displayWidth(row), 80u) << row;
  }
}

// With a package and a sweep, the summary gives the worst flatness and return loss over every
// setting and frequency; without parasitics' effect at 1 Hz, none to speak of.
TEST(DesignStep, FlatnessOverTheSweep) {
  const auto r =
      run({"step", "--bits", "3", "--step", "10", "--package", "0603", "--frequency", "1M:6G:11"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  from 1 MHz to 6 GHz  worst flatness "), std::string::npos) << r.out;
  const auto low = run({"step", "--bits", "3", "--step", "10", "--package", "0603", "--frequency",
                        "1:2:2", "--format", "json"});
  ASSERT_EQ(low.status, 0) << low.err;
  EXPECT_NE(low.out.find("\"worstFlatness\": 0.0"), std::string::npos) << low.out;
}

// One CSV row a setting, after the header; the JSON's settings are the same.
TEST(DesignStep, CsvHasEverySetting) {
  const auto csv = run({"step", "--sections", "1,2,4", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = lines(csv.out);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0],
            "setting,sections,nominal,loss,error,returnLossIn,returnLossOut,toleranceWorstError");
  // Setting 5: sections 1 and 3, 5 dB nominal; eight fields.
  EXPECT_EQ(rows[6].substr(0, 8), "5,1.1,5,");
  EXPECT_EQ(std::count(rows[6].begin(), rows[6].end(), ','), 7);
}

// One setting's netlist switches each section in between two 0 V sources or past it by one;
// every setting's has 127 .alter blocks after the first.
TEST(DesignStep, SpiceOfOneSettingOrAll) {
  const auto one = run({"step", "--sections", "1,2", "--format", "spice", "--setting", "2"});
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string netlist = one.out;
  EXPECT_NE(netlist.find("VS1T in n1 0\n"), std::string::npos);
  EXPECT_NE(netlist.find("VS2A n1 a2 0\nVS2B b2 out 0\n"), std::string::npos);
  EXPECT_NE(netlist.find(".subckt STEP_BANK in out ref\n"), std::string::npos);
  EXPECT_EQ(netlist.find(" gnd"), std::string::npos);
  const auto all = run({"step", "--bits", "7", "--step", "0.5", "--format", "spice"});
  ASSERT_EQ(all.status, 0) << all.err;
  std::size_t blocks = 0;
  for (std::size_t at = all.out.find("\n.alter\n"); at != std::string::npos;
       at = all.out.find("\n.alter\n", at + 1)) {
    ++blocks;
  }
  EXPECT_EQ(blocks, 127u);
}

}  // namespace
