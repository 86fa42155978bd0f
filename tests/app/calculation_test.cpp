// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "app/dialogue.h"
#include "app/screens.h"
#include "tests/app/dialogue_fixture.h"

namespace app_testing {
namespace {

// Plays typed conversations through the attenuator dialogue and compares the resulting screens
// with expected text, row by row and column by column. Keys are queued on a fake platform before
// the run starts, so a script has to carry the dialogue from the title to the final "n". Screens
// that were cleared on the way are looked up by index, while the results still showing at the end
// come from run.last(). The last test skips the dialogue and calls app::enterParameters directly,
// to look at the stored inputs instead of the picture.
TEST(Calculation, RoadOfOnePiCalculation) {
  DialogueRun run;
  // The space leaves the title, "p" picks the network, each "\r" ends one of the four entries, and
  // "n" declines another calculation.
  run.platform.type(" ").type("p").type("100\r1\r50\r50\r").type("n");
  run.run();

  // ASSERT rather than EXPECT, because the next lines dereference the optional; the page count
  // below likewise guards the indexing of pages.
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->exitStatus, 0);
  EXPECT_EQ(run.end->errorReport, "");
  // Title, choice and entry were cleared; the results are not among them because nothing clears
  // them after "n".
  ASSERT_EQ(run.platform.clearedPages.size(), 3u);

  expectScreen(run.page(0), titleScreen());
  expectColours(run.page(0));
  EXPECT_EQ(run.page(0).palette[0], 1) << "blue background";
  expectScreen(run.page(1), choiceScreen());
  expectColours(run.page(1));

  ExpectedScreen entry;
  // The loss is derived from the two powers: 10 * log10(100 / 1) = 20.0 dB.
  entry.at(2, 30, "Enter power IN  ? 100")
      .at(4, 30, "Enter power OUT ? 1")
      .at(6, 30, "INPUT impedance ? 50")
      .at(8, 30, "OUTPUT impedance? 50")
      .at(10, 27, "Attenuation       20.0 dB");
  expectScreen(run.page(2), entry);
  expectColours(run.page(2));
  EXPECT_EQ(run.platform.pauses, 1);
  EXPECT_EQ(run.platform.lastPause, std::chrono::milliseconds(600))
      << "the program keeps its pause";

  // The watts follow from the resistors: 100 W into 50 ohms is 5000 volts squared, and 5000 / 61.1
  // = 81.8 W. The output side has 1 * 50 / 61.1 = 0.8 W, and the series resistor takes the rest of
  // the 99 W lost, 16.4 W.
  expectScreen(run.last(), resultsScreen(Network::Pi, "Z(IN)= 50 ohms         Z(OUT)= 50 ohms",
                                         "20.0       61.1        247.5       61.1",
                                         "Watts ==== 81.8         16.4        0.8"));
  expectColours(run.last());
  EXPECT_EQ(run.last().cursorRow, 24);
  EXPECT_EQ(run.last().cursorColumn, 1);
  EXPECT_FALSE(run.platform.inTextMode) << "the display of the start is back";
}

struct ResultsCase {
  std::string name;
  // Either case of the letter is accepted; the 4 W to 1 W rows use the capitals.
  std::string networkKey;
  std::string entries;  // everything typed on the entry screen
  Network network;
  // Compared with their inner spacing, which differs between T and PI, so a row cannot be copied
  // from one network to the other.
  std::string impedances, valueRow, wattsRow;
};

TEST(Calculation, ResultsScreens) {
  // A value too wide for its field is printed in full after a "%" and pushes the rest of the row
  // to the right. Negative dissipations still balance: in the PI case from 4 W to 1 W, 4 * 600 /
  // -203.24 = -11.8, and -11.8 + 13.5 + 1.3 = 3.0 W, the power lost.
  const ResultsCase cases[] = {
      {"T, 50 to 50 ohms, 20 dB, 1 W", "t", "1\r0.01\r50\r50\r", Network::Tee,
       "Z(IN)= 50 ohms         Z(OUT)= 50 ohms", "20.0       40.9        10.1        40.9",
       "Watts ====  0.8         0.2         0.0"},
      {"PI, 50 to 50 ohms, 20 dB, 1 W", "p", "1\r0.01\r50\r50\r", Network::Pi,
       "Z(IN)= 50 ohms         Z(OUT)= 50 ohms", "20.0       61.1        247.5       61.1",
       "Watts ====  0.8          0.2        0.0"},
      // The T dissipations add up to the 9 W that the pad takes.
      {"T, 50 to 75 ohms, 10 dB, 10 W", "t", "10\r1\r50\r75\r", Network::Tee,
       "Z(IN)= 50 ohms         Z(OUT)= 75 ohms", "10.0       18.1        43.0        48.6",
       "Watts ====  3.6         4.7         0.6"},
      {"PI, 50 to 75 ohms, 10 dB, 10 W", "p", "10\r1\r50\r75\r", Network::Pi,
       "Z(IN)= 50 ohms         Z(OUT)= 75 ohms", "10.0       77.1         87.1      207.4",
       "Watts ====  6.5          2.2        0.4"},
      // Too small a loss for 12:1: negative resistances, too wide for their fields.
      {"T, 600 to 50 ohms, 6 dB", "t", "0\r600\r50\r6\r", Network::Tee,
       "Z(IN)= 600 ohms         Z(OUT)= 50 ohms",
       " 6.0      770.7       231.9       %-148.3109588623047",
       "Watts ====  0.0         0.0         0.0"},
      {"PI, 600 to 50 ohms, 6 dB", "p", "0\r600\r50\r6\r", Network::Pi,
       "Z(IN)= 600 ohms         Z(OUT)= 50 ohms",
       " 6.0      %-202.2776947021484         129.4       38.9",
       "Watts ====  0.0          0.0        0.0"},
      // 4 W to 1 W is 6.02 dB; R4 takes a negative -11.8 W that overflows its field too.
      {"PI, 600 to 50 ohms, 4 W to 1 W", "P", "4\r1\r600\r50\r", Network::Pi,
       "Z(IN)= 600 ohms         Z(OUT)= 50 ohms",
       " 6.0      %-203.2426910400391         129.9       39.0",
       "Watts ==== %-11.80854320526123          13.5        1.3"},
      {"T, 600 to 50 ohms, 4 W to 1 W", "T", "4\r1\r600\r50\r", Network::Tee,
       "Z(IN)= 600 ohms         Z(OUT)= 50 ohms",
       " 6.0      769.1       230.9       %-147.6067810058594",
       "Watts ====  5.1         0.8        -3.0"},
  };
  for (const ResultsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each case, so no inputs or pages carry over. A failed ASSERT leaves the whole
    // test, and the cases after it are not tried.
    DialogueRun run;
    run.platform.type(" ").type(c.networkKey).type(c.entries).type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitStatus, 0);
    expectScreen(run.last(), resultsScreen(c.network, c.impedances, c.valueRow, c.wattsRow));
    expectColours(run.last());
  }
}

// With a power of 0 there is no ratio to take a loss from, so the power OUT question is dropped
// and a dB question comes last. The attenuation then stands on row 9 instead of 10, and the watts
// are all 0.0 while the resistors are computed as usual.
TEST(Calculation, PowerInZeroAsksForTheLossInstead) {
  DialogueRun run;
  run.platform.type(" ").type("t").type("0\r50\r50\r20\r").type("n");
  run.run();

  ASSERT_EQ(run.platform.clearedPages.size(), 3u);
  ExpectedScreen entry;
  entry.at(2, 30, "Enter power IN  ? 0")
      .at(4, 30, "INPUT impedance ? 50")
      .at(6, 30, "OUTPUT impedance? 50")
      .at(8, 30, "Enter dB-value  ? 20")
      .at(9, 27, "Attenuation       20.0 dB");
  expectScreen(run.page(2), entry);
  EXPECT_EQ(run.platform.pauses, 1);
  expectScreen(run.last(), resultsScreen(Network::Tee, "Z(IN)= 50 ohms         Z(OUT)= 50 ohms",
                                         "20.0       40.9        10.1        40.9",
                                         "Watts ====  0.0         0.0         0.0"));
}

TEST(Calculation, AttenuationLineShowsSignAndOverflow) {
  struct Case {
    std::string entries;
    int row;  // 10 below four entries, 9 right below the dB entry
    std::string line;
  };
  // Halving the ratio gives the first line: 10 * log10(1 / 2) = -3.01, shown as -3.0. -20.0 just
  // fills the five-character field; -100.0 would need six, hence the "%" form.
  const Case cases[] = {
      {"1\r2\r50\r75\r", 10, "Attenuation       -3.0 dB"},  // more power out than in
      {"0\r50\r75\r-20\r", 9, "Attenuation      -20.0 dB"},
      {"0\r50\r75\r-100\r", 9, "Attenuation      %-100  dB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    DialogueRun run;
    run.platform.type(" ").type("t").type(c.entries).type("n");
    run.run();
    ASSERT_EQ(run.platform.clearedPages.size(), 3u);
    // The 26 blanks put the text at column 27, so the sign and padding are checked by position
    // too.
    EXPECT_EQ(testing_support::rowText(run.page(2), c.row), std::string(26, ' ') + c.line);
  }
}

TEST(Calculation, LongImpedanceTextsPushRowEightOverAndScroll) {
  // 52.3 and 75.3 print as 19-character texts: the second one no longer fits on row 8.
  DialogueRun run;
  run.platform.type(" ").type("t").type("0\r52.3\r75.3\r10\r").type("n");
  run.run();

  ASSERT_TRUE(run.end.has_value());
  // Everything below row 8 moved down one row, and the repeat question's line end on row 24
  // scrolled the whole screen up by one: the heading box now starts on row 1.
  ExpectedScreen s;
  // The long digits are the nearest single-precision values to 52.3 and 75.3, printed in full. The
  // -1 moves the heading up by the one scrolled row.
  resultsHeading(s, Network::Tee, "Z(IN)= 52.29999923706055 ohms         Z(OUT)=", -1);
  s.at(8, 1, " 75.30000305175781 ohms");
  // No offset from here on: one row down for the wrapped impedance and one row up for the scroll
  // cancel out.
  tableHeading(s, Network::Tee);
  s.at(13, 20, "10.0       19.8        44.1        47.9");
  s.at(15, 20, "Watts ====  0.0         0.0         0.0");
  schematicAndQuestion(s, Network::Tee);
  expectScreen(run.last(), s);
  expectColours(run.last());
  EXPECT_EQ(run.last().cursorRow, 24);
}

TEST(Calculation, SecondCalculationAfterYes) {
  DialogueRun run;
  run.platform.type(" ").type("p").type("100\r1\r50\r50\r").type("y");
  run.platform.type("t").type("0\r50\r75\r10\r").type("n");
  run.run();

  ASSERT_TRUE(run.end.has_value());
  // Answering "y" clears the first results, which makes them page 3; the second choice and entry
  // are pages 4 and 5.
  EXPECT_EQ(run.end->exitStatus, 0);
  // Title, choice, entry, results, then the choice box again; no second title screen.
  ASSERT_EQ(run.platform.clearedPages.size(), 6u);
  expectScreen(run.page(0), titleScreen());
  expectScreen(run.page(4), choiceScreen());
  ExpectedScreen entry;
  entry.at(2, 30, "Enter power IN  ? 0")
      .at(4, 30, "INPUT impedance ? 50")
      .at(6, 30, "OUTPUT impedance? 75")
      .at(8, 30, "Enter dB-value  ? 10")
      .at(9, 27, "Attenuation       10.0 dB");
  expectScreen(run.page(5), entry);
  expectScreen(run.last(), resultsScreen(Network::Tee, "Z(IN)= 50 ohms         Z(OUT)= 75 ohms",
                                         "10.0       18.1        43.0        48.6",
                                         "Watts ====  0.0         0.0         0.0"));
  // One pause for each calculation.
  EXPECT_EQ(run.platform.pauses, 2);
}

TEST(Calculation, QuantitiesNotAskedKeepTheirValues) {
  testing_support::FakePlatform platform;
  console::Console console(platform);
  console::startProgram(console);
  app::CalculationInputs inputs;
  // 7 and 3 are typed nowhere below, so a value that was kept can be told from one that was
  // entered.
  inputs.powerOut = numeric::Single(7);
  inputs.attenuationDb = numeric::Single(3);
  platform.type("0\r50\r75\r10\r");
  app::enterParameters(console, inputs, app::DialogueTiming{}.attenuationPause);
  EXPECT_EQ(inputs.powerIn.value(), 0.0f);
  EXPECT_EQ(inputs.powerOut.value(), 7.0f) << "not asked, kept";
  EXPECT_EQ(inputs.impedanceIn.value(), 50.0f);
  EXPECT_EQ(inputs.impedanceOut.value(), 75.0f);
  EXPECT_EQ(inputs.attenuationDb.value(), 10.0f);

  // The same inputs are used again: a non-zero power IN brings back the power OUT question, and
  // the 10 dB typed before must give way to the derived loss.
  platform.type("100\r1\r50\r75\r");
  app::enterParameters(console, inputs, app::DialogueTiming{}.attenuationPause);
  EXPECT_EQ(inputs.powerOut.value(), 1.0f);
  EXPECT_EQ(inputs.attenuationDb.value(), 20.0f) << "derived from the powers";
}

}  // namespace
}  // namespace app_testing
