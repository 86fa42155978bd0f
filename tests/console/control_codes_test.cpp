// SPDX-License-Identifier: MIT
// Bytes below 32 inside a printed text: the control codes act, all others are glyphs.
#include <string>

#include "tests/support/console_fixture.h"

namespace {

using testing_support::ConsoleTest;
using testing_support::Position;

// Checks what each byte below 32 does when it is printed, by setting the cursor, writing the byte
// and reading back the cursor and the cells. Codes that move, beep or clear are tested for their
// effect, and the rest must be drawn and advance the cursor by one. Positions are row and column,
// both counted from 1.
class ControlCodesTest : public ConsoleTest {};

TEST_F(ControlCodesTest, CursorMovingCodes) {
  struct Case {
    const char* name;
    Position start;
    unsigned char code;
    Position end;
  };
  // Tab stops lie at columns 1, 9, 17 and so on up to 73. From 73 the next stop would be 81, so
  // the cursor goes to column 1 of the next row. Right and left cross row ends but stop at the
  // screen's corners, while up and down stop at rows 1 and 24 without scrolling.
  const Case cases[] = {
      {"tab from 1", {5, 1}, 9, {5, 9}},
      {"tab from 8", {5, 8}, 9, {5, 9}},
      {"tab from 9", {5, 9}, 9, {5, 17}},
      {"tab from 73", {5, 73}, 9, {6, 1}},
      {"tab from 80", {5, 80}, 9, {6, 1}},
      {"line feed", {5, 40}, 10, {6, 1}},
      {"carriage return", {5, 40}, 13, {6, 1}},
      {"home", {5, 40}, 11, {1, 1}},
      {"right", {5, 40}, 28, {5, 41}},
      {"right at 80", {5, 80}, 28, {6, 1}},
      {"right at 80 of row 24", {24, 80}, 28, {24, 80}},
      {"left", {5, 40}, 29, {5, 39}},
      {"left at 1", {5, 1}, 29, {4, 80}},
      {"left at 1,1", {1, 1}, 29, {1, 1}},
      {"up", {5, 40}, 30, {4, 40}},
      {"up on row 1", {1, 40}, 30, {1, 40}},
      {"down", {5, 40}, 31, {6, 40}},
      {"down on row 24", {24, 40}, 31, {24, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::clearScreen(console);
    moveTo(c.start.row, c.start.column);
    console::writeChar(console, c.code);
    EXPECT_EQ(cursor(), c.end);
  }
}

TEST_F(ControlCodesTest, TabBlanksAreWrittenAsIfTheyStoodInTheText) {
  moveTo(5, 1);
  // "ab" leaves the cursor at column 3, so the tab writes six blanks in columns 3 to 8 and c lands
  // in column 9.
  console::printText(console, "ab\tc");
  EXPECT_EQ(row(5), "ab      c");
  EXPECT_EQ(console.screen.at(5, 5), (console::Cell{' ', 7, 0}));
}

TEST_F(ControlCodesTest, BellBeepsWithoutMoving) {
  moveTo(5, 10);
  console::writeChar(console, 7);
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_EQ(cursor(), (Position{5, 10}));
  EXPECT_EQ(row(5), "");
}

TEST_F(ControlCodesTest, FormFeedClearsTheScreen) {
  moveTo(5, 10);
  // The code acts in the middle of the text: what came before it is wiped, and the rest starts at
  // row 1, column 1. The escape ends at the s, which is no hexadecimal digit.
  console::printText(console, "gone\x0Cstays");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(1), "stays");
}

TEST_F(ControlCodesTest, OtherBytesBelow32AreGlyphs) {
  std::string text;
  // The list leaves out 7, 9 to 13 and 28 to 31, the codes that act. The 22 bytes that remain fill
  // columns 1 to 22 and leave the cursor at 23.
  for (unsigned char b :
       {0, 1, 2, 3, 4, 5, 6, 8, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) {
    // The text is built byte by byte because it starts with byte 0, which would end an ordinary C
    // string.
    text += static_cast<char>(b);
  }
  moveTo(5, 1);
  console::printText(console, text);
  EXPECT_EQ(cursor(), (Position{5, 23}));
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(console.screen.at(5, static_cast<int>(i) + 1).code,
              static_cast<unsigned char>(text[i]));
  }
  // Byte 8 is drawn; it does not take the cursor back.
  EXPECT_EQ(row(5), " ☺☻♥♦♣♠◘♫☼►◄↕‼¶§▬↨↑↓→←");
}

}  // namespace
