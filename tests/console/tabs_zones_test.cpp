// SPDX-License-Identifier: MIT
// tabTo and nextZone: their targets, the line end when the cursor is at or past the target.
#include "tests/support/console_fixture.h"

namespace {

using testing_support::ConsoleTest;
using testing_support::Position;

class TabsAndZonesTest : public ConsoleTest {};

TEST_F(TabsAndZonesTest, TabTargets) {
  struct Case {
    int start;
    int target;
    Position end;
  };
  // clang-format off
  const Case cases[] = {
      {2, 78, {5, 78}},   // after a left border: 76 blanks
      {30, 30, {6, 30}},  // exactly at the target: line end, then 29 blanks
      {40, 30, {6, 30}},
      {1, 1, {6, 1}},     // tabTo(1) always ends the line
      {10, 0, {6, 1}},    // out of range targets mean column 1
      {10, -5, {6, 1}},
      {10, 300, {6, 1}},
      {10, 257, {6, 1}},
      {10, 81, {6, 1}},   // 81 wraps to column 1
      {10, 100, {5, 20}},
      {10, 256, {5, 16}},
      {10, 160, {5, 80}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from column " << c.start << " tabTo(" << c.target << ")");
    console::clearScreen(console);
    moveTo(5, c.start);
    console::tabTo(console, c.target);
    EXPECT_EQ(cursor(), c.end);
  }
}

TEST_F(TabsAndZonesTest, TabWritesBlanksInTheTextColour) {
  moveTo(5, 1);
  console::printText(console, "\xBA");
  console::tabTo(console, 78);
  console::printText(console, "\xBA");
  EXPECT_EQ(row(5), "║" + std::string(76, ' ') + "║");
  EXPECT_EQ(console.screen.at(5, 40), (console::Cell{' ', 7, 0}));
  EXPECT_EQ(console.screen.at(5, 79), console::Cell{});
}

TEST_F(TabsAndZonesTest, TabOverwritesWhatTheCellsHeld) {
  moveTo(5, 1);
  console::printText(console, "abcdefgh");
  moveTo(5, 3);
  console::tabTo(console, 6);
  EXPECT_EQ(row(5), "ab   fgh");
}

TEST_F(TabsAndZonesTest, ZoneTargets) {
  struct Case {
    int start;
    Position end;
  };
  const Case cases[] = {
      {1, {5, 15}},  {14, {5, 15}}, {15, {5, 29}}, {30, {5, 43}},
      {56, {5, 57}}, {57, {6, 1}},  {70, {6, 1}},  {80, {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nextZone from column " << c.start);
    console::clearScreen(console);
    moveTo(5, c.start);
    console::nextZone(console);
    EXPECT_EQ(cursor(), c.end);
  }
}

TEST_F(TabsAndZonesTest, TabOnRow24ScrollsWhenItEndsTheLine) {
  moveTo(24, 40);
  console::printText(console, "x");
  console::tabTo(console, 30);
  EXPECT_EQ(row(23), std::string(39, ' ') + "x");
  EXPECT_EQ(cursor(), (Position{24, 30}));
}

}  // namespace
