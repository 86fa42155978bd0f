// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/app/dialogue_fixture.h"

namespace app_testing {
namespace {

// The entry rows of a calculation with both powers given.
ExpectedScreen entriesWithPowers(std::string_view powerIn, std::string_view powerOut,
                                 std::string_view impedanceIn, std::string_view impedanceOut) {
  ExpectedScreen s;
  s.at(2, 30, "Enter power IN  ? " + std::string(powerIn))
      .at(4, 30, "Enter power OUT ? " + std::string(powerOut))
      .at(6, 30, "INPUT impedance ? " + std::string(impedanceIn))
      .at(8, 30, "OUTPUT impedance? " + std::string(impedanceOut));
  return s;
}

// A results screen stopped among the common quantities: the report follows the blank row 9.
ExpectedScreen stoppedAfterImpedances(std::string_view impedances, std::string_view report) {
  ExpectedScreen s;
  resultsHeading(s, Network::Tee, impedances);
  s.at(11, 1, report);
  return s;
}

struct ErrorCase {
  std::string name;
  std::string entries;
  ExpectedScreen screen;  // the last picture, report included
  int reportRow;
  std::string report;
};

TEST(ErrorPaths, ReportBelowWhatWasPrintedThenTheEnd) {
  const std::string fifty = "Z(IN)= 50 ohms         Z(OUT)= 50 ohms";
  std::vector<ErrorCase> cases = {
      {"power OUT 0", "10\r0\r50\r50\r",
       entriesWithPowers("10", "0", "50", "50").at(11, 1, "Error 11  at pgm-ctr: 784"), 11,
       "Error 11  at pgm-ctr: 784"},
      {"powers of opposite signs", "1\r-1\r50\r50\r",
       entriesWithPowers("1", "-1", "50", "50").at(11, 1, "Error 5  at pgm-ctr: 784"), 11,
       "Error 5  at pgm-ctr: 784"},
      // The entry's own line end comes first, so the report is two rows below the prompt.
      {"1E39 typed as power IN", "1E39\r",
       ExpectedScreen().at(2, 30, "Enter power IN  ? 1E39").at(4, 1, "Error 6  at pgm-ctr: 640"), 4,
       "Error 6  at pgm-ctr: 640"},
      {"1E39 typed as dB value", "0\r50\r50\r1E39\r",
       ExpectedScreen()
           .at(2, 30, "Enter power IN  ? 0")
           .at(4, 30, "INPUT impedance ? 50")
           .at(6, 30, "OUTPUT impedance? 50")
           .at(8, 30, "Enter dB-value  ? 1E39")
           .at(10, 1, "Error 6  at pgm-ctr: 823"),
       10, "Error 6  at pgm-ctr: 823"},
      {"OUTPUT impedance 0", "0\r50\r0\r10\r",
       stoppedAfterImpedances("Z(IN)= 50 ohms         Z(OUT)= 0 ohms",
                              "Error 11  at pgm-ctr: 1164"),
       11, "Error 11  at pgm-ctr: 1164"},
      {"impedances of opposite signs", "0\r50\r-50\r10\r",
       stoppedAfterImpedances("Z(IN)= 50 ohms         Z(OUT)=-50 ohms",
                              "Error 5  at pgm-ctr: 1197"),
       11, "Error 5  at pgm-ctr: 1197"},
      {"0 dB with equal impedances", "0\r50\r50\r0\r",
       stoppedAfterImpedances(fifty, "Error 11  at pgm-ctr: 1275"), 11,
       "Error 11  at pgm-ctr: 1275"},
      {"INPUT impedance 0", "0\r0\r50\r10\r",
       stoppedAfterImpedances("Z(IN)= 0 ohms         Z(OUT)= 50 ohms",
                              "Error 11  at pgm-ctr: 1275"),
       11, "Error 11  at pgm-ctr: 1275"},
      {"both powers negative", "-1\r-0.1\r50\r50\r",
       stoppedAfterImpedances(fifty, "Error 5  at pgm-ctr: 1312"), 11, "Error 5  at pgm-ctr: 1312"},
      {"500 dB", "0\r50\r50\r500\r", stoppedAfterImpedances(fifty, "Error 6  at pgm-ctr: 1236"), 11,
       "Error 6  at pgm-ctr: 1236"},
      {"-1000 dB without power", "0\r50\r50\r-1000\r",
       stoppedAfterImpedances(fifty, "Error 11  at pgm-ctr: 1329"), 11,
       "Error 11  at pgm-ctr: 1329"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueRun run;
    run.platform.type(" ").type("t").type(c.entries).type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitStatus, 1);
    EXPECT_EQ(run.end->errorReport, c.report);
    expectScreen(run.last(), c.screen);
    expectColours(run.last(), c.reportRow);
    EXPECT_FALSE(run.platform.inTextMode) << "the display of the start is back";
    EXPECT_EQ(run.platform.stepsLeft(), 1u) << "no key is read after the report";
  }
}

TEST(ErrorPaths, FailureOnTheResultsScreenComesAfterTheAttenuationLineAndPause) {
  struct Case {
    std::string dbValue, line;
  };
  for (const Case& c :
       {Case{"0", "Attenuation        0.0 dB"}, Case{"500", "Attenuation      %500  dB"},
        Case{"-1000", "Attenuation      %-1000  dB"}}) {
    SCOPED_TRACE(c.dbValue);
    DialogueRun run;
    run.platform.type(" ").type("p").type("0\r50\r50\r" + c.dbValue + "\r");
    run.run();
    ASSERT_EQ(run.platform.clearedPages.size(), 3u);
    EXPECT_EQ(testing_support::rowText(run.page(2), 9), std::string(26, ' ') + c.line);
    EXPECT_EQ(run.platform.pauses, 1);
    EXPECT_EQ(testing_support::rowText(run.last(), 6), std::string(33, ' ') + "PI-network");
  }
}

TEST(ErrorPaths, OverflowAmongTheDissipationsStopsBelowWhatIsPrinted) {
  // 3E+38 W through the 600 to 50 ohm pad of 6.02 dB: W1 (T) and W4 (PI) pass 3.4E+38.
  const std::string impedances = "Z(IN)= 600 ohms         Z(OUT)= 50 ohms";
  ExpectedScreen tee;
  resultsHeading(tee, Network::Tee, impedances);
  tableHeading(tee, Network::Tee);  // the T figures are all computed before the value row
  tee.at(14, 1, "Error 6  at pgm-ctr: 1584");
  ExpectedScreen pi;
  resultsHeading(pi, Network::Pi, impedances);
  tableHeading(pi, Network::Pi);
  pi.at(13, 20, " 6.0      %-203.2426910400391         129.9       39.0");
  pi.at(16, 1, "Error 6  at pgm-ctr: 2037");
  for (const auto& [key, screen, report] : {std::tuple{"t", tee, "Error 6  at pgm-ctr: 1584"},
                                            std::tuple{"p", pi, "Error 6  at pgm-ctr: 2037"}}) {
    SCOPED_TRACE(key);
    DialogueRun run;
    run.platform.type(" ").type(key).type("3e38\r7.5e37\r600\r50\r").type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->errorReport, report);
    expectScreen(run.last(), screen);
  }
}

// Extreme entries that stop among the T currents and dissipations, where the report follows
// the table heading, or among the PI dissipations, where it follows the printed resistance
// row (as at 1584 and 2037 above). A subnormal impedance prints as a long number that takes
// the impedance line onto a second row, so the rows are counted from the table's rule. Each
// input and its first failing formula are worked out in tests/app/equations_test.cpp.
TEST(ErrorPaths, ExtremeEntriesStopAmongTheCurrentsAndDissipations) {
  struct Case {
    std::string network, entries, report;
  };
  const Case cases[] = {
      {"t", "3e38\r3e36\r1e-40\r1e-40\r", "Error 6  at pgm-ctr: 1507"},
      {"t", "3e38\r7.5e37\r4e-41\r1e-41\r", "Error 6  at pgm-ctr: 1542"},
      {"t", "3e38\r7.5e37\r1.2e-39\r1.2e-39\r", "Error 6  at pgm-ctr: 1559"},
      {"t", "2e38\r5e37\r100\r1\r", "Error 6  at pgm-ctr: 1609"},
      {"t", "1.4e38\r3.5e37\r100\r1\r", "Error 6  at pgm-ctr: 1634"},
      {"p", "4e37\r1.6e38\r1\r100\r", "Error 6  at pgm-ctr: 2059"},
      {"p", "1e38\r5e37\r50\r800\r", "Error 6  at pgm-ctr: 2081"},
      {"p", "0\r1.4e-39\r1.4e-45\r0.828\r", "Error 11  at pgm-ctr: 2081"},
  };
  const std::string rule = std::string(17, ' ') + repeat("─", 43);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network + " " + c.entries);
    DialogueRun run;
    run.platform.type(" ").type(c.network).type(c.entries).type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->errorReport, c.report);
    const console::ScreenState& screen = run.last();
    int ruleRow = 1;
    while (ruleRow < console::kRows && testing_support::rowText(screen, ruleRow) != rule) ++ruleRow;
    const bool tee = c.network == "t";
    const int reportRow = ruleRow + (tee ? 2 : 4);
    ASSERT_LE(reportRow, console::kRows) << testing_support::screenText(screen);
    EXPECT_EQ(testing_support::rowText(screen, reportRow), c.report)
        << testing_support::screenText(screen);
    EXPECT_EQ(testing_support::rowText(screen, ruleRow + 1).empty(), tee)
        << "the resistance row is printed before a PI dissipation fails, not before a T one";
    for (int row = reportRow + 1; row <= console::kRows; ++row) {
      EXPECT_EQ(testing_support::rowText(screen, row), "") << "row " << row << " after the report";
    }
  }
}

TEST(ErrorPaths, ExtremeEntriesStopAtTheFirstFormulaThatOverflows) {
  struct Case {
    const char* keys;  // network and entries
    const char* report;
  };
  const Case cases[] = {
      // A number too large for single precision at the prompts not reached by the others.
      {"t1\r1e39\r", "Error 6  at pgm-ctr: 681"},
      {"t0\r1e39\r", "Error 6  at pgm-ctr: 705"},
      {"t0\r50\r1e39\r", "Error 6  at pgm-ctr: 729"},
      // T, 3E38 to 3E38 ohms, 0.0001 dB: k = 1, a = 1.0000115, q1 = b / d = 8.7E4, so
      // R2 = q1 x 3E38.
      {"t0\r3e38\r3e38\r0.0001\r", "Error 6  at pgm-ctr: 1428"},
      // T, 1 to 3E38 ohms, 1 dB: q2 = (a^2 + k) / (a^2 - k) = 8.7 and R2 = q1 = 1.5E20, so
      // R3 = 8.7 x 3E38 - R2.
      {"t0\r1\r3e38\r1\r", "Error 6  at pgm-ctr: 1450"},
      // T, 1E38 to 1 ohms, 1 dB: s = 2.26E38 still fits, R2 = 8.7E19, R1 = 8.7 x 1E38 - R2.
      {"t0\r1e38\r1\r1\r", "Error 6  at pgm-ctr: 1472"},
      // PI, 3E38 to 3E38 ohms, 0.1 dB: a = 1.0116, R5 = 3E38 / 86.8 fits, R6 = 3E38 x
      // (a + 1) / (a - 1) = 5.2E40.
      {"p0\r3e38\r3e38\r0.1\r", "Error 6  at pgm-ctr: 1921"},
      // PI, 3E38 to 3E36 ohms (k = 100), -23 dB: a = 0.708, R5 = -2.1E38 and R6 = -3.0E36 fit,
      // R4 = 3E38 x (a^2 - k) / (a^2 + k - 2ka) = 7.3E38.
      {"p0\r3e38\r3e36\r-23\r", "Error 6  at pgm-ctr: 1961"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    DialogueRun run;
    run.platform.type(" ").typeAhead(c.keys).type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitStatus, 1);
    EXPECT_EQ(run.end->errorReport, c.report);
    EXPECT_EQ(run.platform.stepsLeft(), 1u) << "no key is read after the report";
  }
}

TEST(ErrorPaths, DisplayWithoutTheTextModeStopsBeforeTheTitle) {
  DialogueRun run;
  run.platform.textModeAvailable = false;
  run.platform.type(" ");
  run.run();
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->exitStatus, 1);
  EXPECT_EQ(run.end->errorReport, "Error 5  at pgm-ctr: 12");
  // Written on the unchanged character screen, in light grey, where it stays.
  EXPECT_FALSE(run.platform.finalPicture.has_value());
  ExpectedScreen s;
  s.at(2, 1, "Error 5  at pgm-ctr: 12");
  expectScreen(run.console.screen, s);
  EXPECT_EQ(run.console.screen.at(2, 1).colour, 7);
  EXPECT_EQ(run.platform.stepsLeft(), 1u);
}

}  // namespace
}  // namespace app_testing
