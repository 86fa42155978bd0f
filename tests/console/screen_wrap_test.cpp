// SPDX-License-Identifier: MIT
// Wrap at column 80, the pending line end on row 24, scrolling of rows 1-24 and newLine.
#include <string>

#include "tests/support/console_fixture.h"

namespace {

using testing_support::ConsoleTest;
using testing_support::Position;

// The digits repeat every ten columns, so column 1 holds 0 and column 80 holds 9, and a lost or
// shifted character shows up in the comparison. The lambda is called on the spot, which lets the
// string be const.
const std::string kEightyCharacters = [] {
  std::string text;
  for (int i = 0; i < 80; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}();

class ScreenWrapTest : public ConsoleTest {};

TEST_F(ScreenWrapTest, FullRowWrapsAndLineEndLeavesAnEmptyRow) {
  moveTo(5, 1);
  console::printText(console, kEightyCharacters);
  // The wrap came with the 80th character, not with an 81st, so this newLine ends the still empty
  // row 6.
  EXPECT_EQ(cursor(), (Position{6, 1}));
  console::newLine(console);
  EXPECT_EQ(cursor(), (Position{7, 1}));
  EXPECT_EQ(row(5), kEightyCharacters);
  EXPECT_EQ(row(6), "");
}

TEST_F(ScreenWrapTest, FullRowOnRow24LeavesALineEndPendingWithoutScrolling) {
  moveTo(23, 1);
  console::printText(console, "above");
  moveTo(24, 1);
  console::printText(console, kEightyCharacters);
  // Column 0 marks the pending line end; a wrap carried out at once would have scrolled "above" up
  // to row 22.
  EXPECT_EQ(cursor(), (Position{24, 0}));
  EXPECT_EQ(row(23), "above");
  EXPECT_EQ(row(24), kEightyCharacters);
}

TEST_F(ScreenWrapTest, NextOutputRunCarriesOutThePendingLineEnd) {
  moveTo(24, 1);
  console::printText(console, kEightyCharacters);
  console::printText(console, "x");
  EXPECT_EQ(row(23), kEightyCharacters);
  EXPECT_EQ(row(24), "x");
  EXPECT_EQ(cursor(), (Position{24, 2}));
}

TEST_F(ScreenWrapTest, NewLineAfterPendingLineEndScrollsTwice) {
  moveTo(24, 1);
  console::printText(console, kEightyCharacters);
  // The pending line end scrolls first and newLine's own second, taking the full row from 24 to 23
  // to 22.
  console::newLine(console);
  EXPECT_EQ(row(22), kEightyCharacters);
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(cursor(), (Position{24, 1}));
}

TEST_F(ScreenWrapTest, TextLongerThanTheRestOfRow24ScrollsWithinItsRun) {
  moveTo(24, 1);
  // The 81st character carries out the line end left by the 80th, so a and b land in columns 1 and
  // 2 of the new row 24.
  console::printText(console, kEightyCharacters + "ab");
  EXPECT_EQ(row(23), kEightyCharacters);
  EXPECT_EQ(row(24), "ab");
  EXPECT_EQ(cursor(), (Position{24, 3}));
}

TEST_F(ScreenWrapTest, EmptyTextDoesNotCarryOutAPendingLineEnd) {
  moveTo(24, 1);
  console::printText(console, kEightyCharacters);
  console::printText(console, "");
  EXPECT_EQ(cursor(), (Position{24, 0}));
  EXPECT_EQ(row(24), kEightyCharacters);
}

TEST_F(ScreenWrapTest, ScrollMovesRows1To24AndLeavesRow25) {
  console.screen.at(25, 1).code = 'Z';
  moveTo(1, 1);
  console::printText(console, "first");
  moveTo(2, 1);
  console::printText(console, "second");
  moveTo(24, 1);
  console::printText(console, "last");
  console::newLine(console);
  EXPECT_EQ(row(1), "second");
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "Z");
  EXPECT_EQ(cursor(), (Position{24, 1}));
}

TEST_F(ScreenWrapTest, ScrolledInRowIsBackgroundEvenAfterColouredText) {
  moveTo(24, 1);
  console::printText(console, "grey");
  console::newLine(console);
  // The new row is made of default cells, not of blanks in the text colour such as tabTo writes.
  EXPECT_EQ(console.screen.at(24, 1), console::Cell{});
  EXPECT_EQ(console.screen.at(23, 1), (console::Cell{'g', 7, 0}));
}

TEST_F(ScreenWrapTest, ClearScreenClearsRow25AndHomesTheCursor) {
  // Clearing has to reach row 25, which scrolling leaves alone.
  console.screen.at(25, 80).code = 'Z';
  moveTo(12, 40);
  console::printText(console, "text");
  console::clearScreen(console);
  for (int r = 1; r <= console::kRows; ++r) EXPECT_EQ(row(r), "") << "row " << r;
  EXPECT_EQ(cursor(), (Position{1, 1}));
  EXPECT_EQ(console.screen.textColour, 7);
  ASSERT_EQ(platform.clearedPages.size(), 1u);
  // The platform gets the page as it was before the clearing. The text began in column 40, so
  // substr(39) drops the 39 blanks in front of it.
  EXPECT_EQ(testing_support::rowText(platform.clearedPages[0], 12).substr(39), "text");
}

}  // namespace
