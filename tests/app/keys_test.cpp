// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/key_press.h"
#include "console/pc_keys.h"
#include "tests/app/dialogue_fixture.h"

namespace app_testing {
namespace {

using testing_support::FakePlatform;
using testing_support::rowText;

// Plays whole dialogues through a fake platform and checks the pictures they leave. Each test
// queues its keys first, runs the program once, and then reads the cleared pages, the last picture
// and the end state. The queued keys must follow the order in which the dialogue asks: one key to
// get to the choice, the choice itself, four entries ended by Enter, and the answer to the repeat
// question. A key missing from that order shifts every later key to the wrong question.
const std::string kPiRow = std::string(33, ' ') + "PI-network";
const std::string kTeeRow = std::string(34, ' ') + "T-network";
// Four entries, each ended by Enter. The first answers the power prompt, which is why page 2 shows
// "? 0".
const char kEntries[] = "0\r50\r50\r20\r";

// The press function only queues a key before the run starts. It is a function because character
// keys and extended keys enter the platform through different calls.
struct KeyCase {
  std::string name;
  std::function<void(FakePlatform&)> press;
  std::string networkRow;
};

TEST(ChoiceKeys, OnlyPOrLowerCasePPicksPi) {
  using console::pc_keys::codesOf;
  using console::pc_keys::NamedKey;
  const KeyCase cases[] = {
      {"P", [](FakePlatform& p) { p.type("P"); }, kPiRow},
      {"p", [](FakePlatform& p) { p.type("p"); }, kPiRow},
      {"T", [](FakePlatform& p) { p.type("T"); }, kTeeRow},
      {"t", [](FakePlatform& p) { p.type("t"); }, kTeeRow},
      {"Enter", [](FakePlatform& p) { p.type("\r"); }, kTeeRow},
      {"Esc", [](FakePlatform& p) { p.type("\x1b"); }, kTeeRow},
      {"digit", [](FakePlatform& p) { p.type("7"); }, kTeeRow},
      {"F1", [](FakePlatform& p) { p.pressExtended(codesOf(NamedKey::F1).plain); }, kTeeRow},
      {"Up", [](FakePlatform& p) { p.pressExtended(codesOf(NamedKey::Up).plain); }, kTeeRow},
      // Alt-P: extended code 25, a two-byte key string that is not "P".
      {"Alt-P", [](FakePlatform& p) { p.pressExtended(25); }, kTeeRow},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueRun run;
    // This space is used up before the choice is asked. Without it the key under test would be
    // spent there and the first entry digit would become the choice.
    run.platform.type(" ");
    c.press(run.platform);
    run.platform.type(kEntries).type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(rowText(run.last(), 6), c.networkRow);
    // Three cleared pages have the numbers 0 to 2, so this check must come before page(2) is read.
    // The results are not cleared after an "n", so they are found in last() and not among the
    // pages.
    ASSERT_EQ(run.platform.clearedPages.size(), 3u);
    EXPECT_EQ(rowText(run.page(2), 2), std::string(29, ' ') + "Enter power IN  ? 0")
        << "the choice key is not echoed into the entry";
  }
}

TEST(RepeatKeys, OnlyYOrLowerCaseYRepeats) {
  struct Case {
    std::string name;
    std::function<void(FakePlatform&)> press;
    bool repeats;
  };
  const Case cases[] = {
      {"Y", [](FakePlatform& p) { p.type("Y"); }, true},
      {"y", [](FakePlatform& p) { p.type("y"); }, true},
      {"n", [](FakePlatform& p) { p.type("n"); }, false},
      {"Enter", [](FakePlatform& p) { p.type("\r"); }, false},
      {"space", [](FakePlatform& p) { p.type(" "); }, false},
      {"Alt-Y", [](FakePlatform& p) { p.pressExtended(21); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueRun run;
    run.platform.type(" ").type("t").type(kEntries);
    c.press(run.platform);
    // The second round asks for the other network, so a repeat can be told from the first round by
    // its heading. If the answer does not repeat, these keys stay queued and stepsLeft() is above
    // 0.
    run.platform.type("p").type(kEntries).type("n");
    run.run();
    ASSERT_TRUE(run.end.has_value());
    EXPECT_EQ(run.end->exitStatus, 0);
    if (c.repeats) {
      ASSERT_EQ(run.platform.clearedPages.size(), 6u);
      // A repeat clears the first results as page 3 and goes straight back to the choice on page
      // 4, so no second space is queued. The second entry screen is page 5, which makes six.
      expectScreen(run.page(4), choiceScreen());
      EXPECT_EQ(rowText(run.page(3), 6), kTeeRow);
      EXPECT_EQ(rowText(run.last(), 6), kPiRow);
      EXPECT_EQ(run.platform.stepsLeft(), 0u);
    } else {
      EXPECT_EQ(run.platform.clearedPages.size(), 3u);
      EXPECT_EQ(rowText(run.last(), 6), kTeeRow) << "the results stay the last picture";
      EXPECT_GT(run.platform.stepsLeft(), 0u) << "nothing is read after the answer";
    }
  }
}

TEST(TypeAhead, KeyTypedAfterTheChoiceBecomesTheFirstEntryCharacter) {
  DialogueRun run;
  // Both characters arrive in one step, so the 5 is already queued when the choice takes the p. It
  // must survive the change of screen and join the 0 that follows to make 50.
  run.platform.type(" ").typeAhead("p5").type("0\r1\r50\r50\r").type("n");
  run.run();
  ASSERT_TRUE(run.end.has_value());
  ASSERT_EQ(run.platform.clearedPages.size(), 3u);
  EXPECT_EQ(rowText(run.page(2), 2), std::string(29, ' ') + "Enter power IN  ? 50");
  EXPECT_EQ(rowText(run.last(), 6), kPiRow);
  // 50 in and 1 out is 10 log 50 = 17.0 dB, a voltage ratio of 7.07. At 50 ohms that gives 50 *
  // 8.07 / 6.07 = 66.5 for the outer resistors and 50 * 49 / 14.14 = 173.2 for the middle one.
  EXPECT_EQ(rowText(run.last(), 13),
            std::string(19, ' ') + "17.0       66.5        173.2       66.5");
}

TEST(TypeAhead, KeysTypedAheadOfTheResultsWaitForTheRepeatQuestion) {
  DialogueRun run;
  // The repeat answer arrives with the last entry, before the results are drawn.
  run.platform.type(" ").type("t").type("0\r50\r50\r2").typeAhead("0\ry");
  // If the early y were lost, this t would answer the repeat question and the run would end with
  // three pages instead of six.
  run.platform.type("t").type(kEntries).type("n");
  run.run();
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.platform.clearedPages.size(), 6u);
}

TEST(BreakKey, AtTheRepeatQuestionEndsTheProgramAtTheNextKey) {
  DialogueRun run;
  // The break alone does not finish the wait for an answer; the y does, and the program then ends
  // before using it. The second round is queued so that an accepted y would show as six pages.
  run.platform.type(" ").type("t").type(kEntries).pressBreak().type("y");
  run.platform.type("t").type(kEntries).type("n");
  run.run();
  ASSERT_TRUE(run.end.has_value());
  EXPECT_EQ(run.end->exitStatus, 0);
  EXPECT_EQ(run.end->errorReport, "");
  EXPECT_EQ(run.platform.clearedPages.size(), 3u) << "the y is not taken as an answer";
  EXPECT_EQ(rowText(run.last(), 23), std::string(28, ' ') + "Another calculation Y/N ?");
}

}  // namespace
}  // namespace app_testing
