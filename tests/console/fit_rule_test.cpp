// SPDX-License-Identifier: MIT
// The fit rule of printText and printNumber: a text that does not fit on the rest of the row
// starts on the next one; a text longer than a row starts where the cursor stands.
#include <string>

#include "tests/support/console_fixture.h"

namespace {

using testing_support::ConsoleTest;
using testing_support::Position;

// Checks where a printed text starts when the rest of the row may be too short for it. The tests
// place the cursor, print, and read back the rows, since the start column decides whether the text
// moves down, stays or wraps. A text moves to the next row only if its last column would be above
// 80 and it is no longer than 80 itself. Numbers follow the same rule, with their surrounding
// blanks counted in the length.
class FitRuleTest : public ConsoleTest {};

TEST_F(FitRuleTest, TextThatDoesNotFitStartsOnTheNextRow) {
  struct Case {
    int column;
    int length;
    Position textStart;
  };
  const Case cases[] = {
      {60, 30, {11, 1}},   // 60 + 30 - 1 = 89
      {2, 80, {11, 1}},    // 2 + 80 - 1 = 81
      {51, 30, {10, 51}},  // exactly reaches column 80
      {1, 80, {10, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << ", length " << c.length);
    console::clearScreen(console);
    moveTo(10, c.column);
    console::printText(console, std::string(static_cast<std::size_t>(c.length), 'x'));
    EXPECT_EQ(console.screen.at(c.textStart.row, c.textStart.column).code, 'x');
    // The blank cell before the text proves that it did not start earlier. Column 1 has no cell
    // before it, hence the guard.
    if (c.textStart.column > 1) {
      EXPECT_EQ(console.screen.at(c.textStart.row, c.textStart.column - 1).code, ' ');
    }
    if (c.textStart.row == 11) {
      EXPECT_EQ(row(10), "");
    }
  }
}

TEST_F(FitRuleTest, TextLongerThanARowStartsAtTheCursorAndWraps) {
  moveTo(3, 1);
  console::printText(console, std::string(100, 'y'));
  EXPECT_EQ(row(3), std::string(80, 'y'));
  EXPECT_EQ(row(4), std::string(20, 'y'));
  moveTo(6, 70);
  // At 81 characters the text is one too long for any row, so it is not moved: 11 characters fill
  // columns 70 to 80 and the other 70 go on the next row.
  console::printText(console, std::string(81, 'z'));
  EXPECT_EQ(row(6), std::string(69, ' ') + std::string(11, 'z'));
  EXPECT_EQ(row(7), std::string(70, 'z'));
}

TEST_F(FitRuleTest, PendingLineEndCountsAsColumn1) {
  moveTo(24, 1);
  console::printText(console, std::string(80, 'a'));
  // The first text fills row 24 and leaves the scroll undone, with cursor column 0. The second
  // text counts from column 1 and so fits exactly; the scroll runs first and lifts the a's to row
  // 23.
  console::printText(console, std::string(80, 'b'));
  EXPECT_EQ(row(23), std::string(80, 'a'));
  EXPECT_EQ(row(24), std::string(80, 'b'));
  EXPECT_EQ(cursor(), (Position{24, 0}));
}

TEST_F(FitRuleTest, ImpedanceLineOfTheResultsScreen) {
  struct Case {
    float in, out;
    const char* text;
  };
  // A number is printed with a blank on each side, so the texts around it carry none there. 4.7
  // has no exact single-precision value, and the stored one is printed with its full digits.
  const Case cases[] = {
      {50, 75, "Z(IN)= 50 ohms         Z(OUT)= 75 ohms"},
      {4.7f, 600, "Z(IN)= 4.699999809265137 ohms         Z(OUT)= 600 ohms"},
  };
  for (const Case& c : cases) {
    console::clearScreen(console);
    console::printText(console, "Z(IN)=");
    console::printNumber(console, numeric::Single(c.in));
    console::printText(console, "ohms         Z(OUT)=");
    console::printNumber(console, numeric::Single(c.out));
    console::printText(console, "ohms");
    EXPECT_EQ(row(1), c.text);
  }
}

TEST_F(FitRuleTest, LongNumberTextMovesToTheNextRow) {
  moveTo(8, 63);                                          // 63 + 19 - 1 = 81
  console::printNumber(console, numeric::Single(52.3f));  // " 52.29999923706055 ", 19 bytes
  EXPECT_EQ(row(8), "");
  EXPECT_EQ(row(9), " 52.29999923706055");
  // The number takes columns 1 to 19 including its trailing blank, which the row text above does
  // not show.
  EXPECT_EQ(cursor(), (Position{9, 20}));
}

}  // namespace
