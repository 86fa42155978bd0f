// SPDX-License-Identifier: MIT
// `attenuator design` in process: its JSON.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "run_design.h"
#include "tests/support/json_document.h"

namespace {

using namespace design_test;

using Json = testing_support::JsonValue;

void expectShape(const Json& design, std::size_t resistorCount) {
  EXPECT_EQ(design.keys(),
            (std::vector<std::string>{
                "alternatives", "bandwidth", "frequencyResponse", "impedanceIn", "impedanceOut",
                "isolation", "loss", "minimumLoss", "network", "package", "powerIn", "resistors",
                "series", "tolerance", "twoSections", "ways", "withStandard"}));
  ASSERT_EQ(design["resistors"].size(), resistorCount);
  for (const Json& r : design["resistors"].elements()) {
    EXPECT_EQ(r.keys(), (std::vector<std::string>{
                            "connection", "exact", "name", "overloadedOutputOpen",
                            "overloadedOutputShorted", "parts", "powerExact", "powerOutputOpen",
                            "powerOutputShorted", "powerStandard", "rating", "standard"}));
    for (const Json& part : r["parts"].elements()) {
      EXPECT_EQ(part.keys(), (std::vector<std::string>{"deratedRating", "filmTemperature", "margin",
                                                       "powerStandard", "rating", "value"}));
    }
  }
  if (!design["withStandard"].isNull()) {
    EXPECT_EQ(
        design["withStandard"].keys(),
        (std::vector<std::string>{"loss", "returnLossIn", "returnLossOut", "vswrIn", "vswrOut"}));
  }
  for (const Json& a : design["alternatives"].elements()) {
    EXPECT_EQ(a.keys(),
              (std::vector<std::string>{"loss", "returnLossIn", "returnLossOut", "values"}));
    EXPECT_EQ(a["values"].size(), resistorCount);
  }
  if (!design["tolerance"].isNull()) {
    EXPECT_EQ(design["tolerance"].keys(),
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
  EXPECT_EQ(r4["connection"].text(), "parallel");
  EXPECT_NEAR(r4["standard"].number(), 550.0 / 9, 1e-9);
  EXPECT_EQ(r4["parts"][0]["value"].number(), 75.0);
  EXPECT_EQ(r4["parts"][1]["value"].number(), 330.0);
  EXPECT_NEAR(r4["parts"][0]["powerStandard"].number(), 500 / (550.0 / 9) * 330 / 405, 1e-6);
  EXPECT_EQ(r4["parts"][1]["rating"].number(), 5.0);
  const Json& r5 = design["resistors"][1];
  EXPECT_EQ(r5["connection"].text(), "series");
  EXPECT_EQ(r5["parts"][1]["value"].number(), 7.5);
  EXPECT_EQ(r5["parts"][1]["rating"].number(), 0.1);
  EXPECT_TRUE(design["withStandard"]["returnLossIn"].isNull()) << "an exact pad";
  ASSERT_EQ(design["alternatives"].size(), 2u);
  // A runner-up differs from the choice in some value, and scores no better: its loss is off
  // by at least as much, or its match is no better.
  for (const Json& alternative : design["alternatives"].elements()) {
    EXPECT_EQ(alternative["values"].keys(), (std::vector<std::string>{"R4", "R5", "R6"}));
    EXPECT_TRUE(alternative["values"]["R4"].number() != r4["standard"].number() ||
                alternative["values"]["R5"].number() != r5["standard"].number() ||
                alternative["values"]["R6"].number() !=
                    design["resistors"][2]["standard"].number());
  }
  const Json& t = design["tolerance"];
  EXPECT_EQ(t["percent"].number(), 5.0);
  EXPECT_LT(t["lossMin"].number(), 20);
  EXPECT_GT(t["lossMax"].number(), 20);
  // 5 % parts can spoil an exact match, but not by much: a return loss above 25 dB.
  EXPECT_GT(t["returnLossInMin"].number(), 25);
  EXPECT_GT(t["returnLossOutMin"].number(), 25);

  // One part a resistor: single, and the one part; no tolerance, no runners-up.
  const Json plain = Json::parse(run({"t", "--loss", "10", "--format", "json"}).out);
  expectShape(plain, 3);
  EXPECT_EQ(plain["resistors"][1]["connection"].text(), "single");
  ASSERT_EQ(plain["resistors"][1]["parts"].size(), 1u);
  EXPECT_EQ(plain["resistors"][1]["parts"][0]["value"].number(),
            plain["resistors"][1]["standard"].number());
  EXPECT_TRUE(plain["resistors"][1]["parts"][0]["powerStandard"].isNull());
  EXPECT_EQ(plain["alternatives"].size(), 0u);
  EXPECT_TRUE(plain["tolerance"].isNull());
}

TEST(DesignJson, ParsesBackWithExactlyTheFields) {
  const Outcome r = run(
      {"pi", "--zin", "50", "--zout", "75", "--loss", "10", "--power", "10", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json design = Json::parse(r.out);
  expectShape(design, 3);
  EXPECT_EQ(design["network"].text(), "pi");
  EXPECT_EQ(design["impedanceIn"].number(), 50.0);
  EXPECT_EQ(design["impedanceOut"].number(), 75.0);
  EXPECT_EQ(design["loss"].number(), 10.0);
  EXPECT_NEAR(design["minimumLoss"].number(), 5.7195, 1e-4);
  EXPECT_EQ(design["powerIn"].number(), 10.0);
  EXPECT_EQ(design["series"].text(), "E24");
  const std::vector<std::string> names = {"R4", "R5", "R6"};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(design["resistors"][i]["name"].text(), names[i]);
  EXPECT_NEAR(design["resistors"][0]["exact"].number(), 77.107, 1e-3);
  EXPECT_NEAR(design["resistors"][0]["powerExact"].number(), 6.4845, 1e-3);
  // Each standard value is an E24 value near its exact one, rated for twice what it takes.
  const std::vector<double> e24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                                   3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
  std::vector<double> standard;
  for (const Json& resistor : design["resistors"].elements()) {
    const double value = resistor["standard"].number();
    const double exact = resistor["exact"].number();
    const double mantissa = value / std::pow(10.0, std::floor(std::log10(value)));
    EXPECT_TRUE(std::any_of(e24.begin(), e24.end(), [&](double e) {
      return std::abs(e - mantissa) < 1e-9;
    })) << value;
    EXPECT_LT(std::abs(std::log(value / exact)), std::log(1.25)) << value << " for " << exact;
    EXPECT_GE(resistor["rating"].number(), 2 * resistor["powerStandard"].number());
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
  EXPECT_NEAR(design["withStandard"]["returnLossIn"].number(), returnLoss(seenIn, 50), 1e-9);
  EXPECT_NEAR(design["withStandard"]["returnLossOut"].number(), returnLoss(seenOut, 75), 1e-9);
}

TEST(DesignJson, NullWhereAFigureDoesNotApply) {
  // No series, no power.
  Json plain = Json::parse(run({"t", "--loss", "10", "--series", "none", "--format", "json"}).out);
  expectShape(plain, 3);
  EXPECT_TRUE(plain["series"].isNull());
  EXPECT_TRUE(plain["powerIn"].isNull());
  EXPECT_TRUE(plain["withStandard"].isNull());
  for (const Json& r : plain["resistors"].elements()) {
    for (const char* field : {"standard", "powerExact", "powerStandard", "rating"}) {
      EXPECT_TRUE(r[field].isNull()) << field;
    }
  }
  // The minimum loss: a T arm is a wire, a PI shunt is not there.
  Json tee =
      Json::parse(run({"t", "--zin", "50", "--zout", "600", "--min-loss", "--format", "json"}).out);
  EXPECT_EQ(tee["resistors"][0]["exact"].number(), 0.0);
  EXPECT_EQ(tee["resistors"][0]["standard"].number(), 0.0);
  EXPECT_EQ(tee["loss"].number(), tee["minimumLoss"].number());
  Json pi = Json::parse(
      run({"pi", "--zin", "50", "--zout", "600", "--min-loss", "--format", "json"}).out);
  EXPECT_TRUE(pi["resistors"][2]["exact"].isNull());
  EXPECT_TRUE(pi["resistors"][2]["standard"].isNull());
  // A perfect match: 10-ohm arms for a 30-ohm splitter are in every series.
  Json splitter = Json::parse(run({"splitter", "--zin", "30", "--format", "json"}).out);
  expectShape(splitter, 3);
  EXPECT_TRUE(splitter["withStandard"]["returnLossIn"].isNull());
  EXPECT_EQ(splitter["withStandard"]["vswrIn"].number(), 1.0);
  EXPECT_EQ(splitter["minimumLoss"].number(), 0.0);
}

TEST(DesignJson, ATableIsAnArrayOfDesigns) {
  const Outcome r = run({"o", "--table", "1:20:1", "--power", "40dBm", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json all = Json::parse(r.out);
  ASSERT_TRUE(all.isArray());
  ASSERT_EQ(all.size(), 20u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    expectShape(all[i], 4);
    EXPECT_DOUBLE_EQ(all[i]["loss"].number(), 1.0 + i);
    EXPECT_DOUBLE_EQ(all[i]["powerIn"].number(), 10.0);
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
    EXPECT_EQ(testing_support::dumpedAgain(r.out) + "\n", r.out) << command[0];
  }
}

// Each loss is FROM + i STEP in the decimals given: 0.1 + 2 x 0.1 is 0.3, not the sum's
// 0.30000000000000004, and the 600th of 0.1:60:0.1 is 60.
TEST(DesignJson, TableLossesHaveTheDecimalsGiven) {
  const Json all =
      Json::parse(run({"pi", "--table", "0.1:60:0.1", "--series", "none", "--format", "json"}).out);
  ASSERT_EQ(all.size(), 600u);
  EXPECT_EQ(all[2]["loss"].number(), 0.3);
  EXPECT_EQ(all[6]["loss"].number(), 0.7);
  EXPECT_EQ(all[599]["loss"].number(), 60.0);
  const Json quarters =
      Json::parse(run({"t", "--table", "1.25:2:0.25", "--series", "none", "--format", "json"}).out);
  ASSERT_EQ(quarters.size(), 4u);
  EXPECT_EQ(quarters[3]["loss"].number(), 2.0);
  const std::vector<std::string> rows =
      lines(run({"pi", "--table", "0.1:0.5:0.1", "--series", "none", "--format", "csv"}).out);
  ASSERT_EQ(rows.size(), 1u + 5 * 3);
  EXPECT_TRUE(rows[7].starts_with("pi,50,50,0.3,0,,,R4,")) << rows[7];
}

}  // namespace
