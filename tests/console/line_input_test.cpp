// SPDX-License-Identifier: MIT
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_wait.h"
#include "console/pc_keys.h"
#include "tests/support/fake_platform.h"
#include "tests/support/screen_text.h"

namespace {

using testing_support::Position;
using testing_support::rowText;

// Checks line entry from the first key to the stored number. Keys are queued on the fake platform,
// editLine takes them until Enter while echoing to the screen, and inputNumber adds the prompt,
// the line end and the conversion to single precision. The stored line and the screen are checked
// separately, because a control code can move the cursor or clear cells and still be kept as one
// byte of the line. Rows and columns count from 1, and text that ends in the last column of row 24
// leaves a pending scroll that the next output carries out. A break or the end of input leaves by
// an exception instead of a result.
Position cursorOf(const console::ScreenState& screen) {
  return Position{screen.cursorRow, screen.cursorColumn};
}

// Sets the position directly, so no cell is written and nothing scrolls before the test's own keys
// arrive.
void placeCursor(console::Console& console, int row, int column) {
  console.screen.cursorRow = row;
  console.screen.cursorColumn = column;
}

class EditLineTest : public ::testing::Test {
 protected:
  // Colour 7 is set here so that tests can compare echoed cells with a known colour.
  EditLineTest() { console.screen.textColour = 7; }

  // The platform must be declared before the console that is built from it, because members are
  // constructed in the order of their declaration.
  testing_support::FakePlatform platform;
  console::Console console{platform};
};

TEST_F(EditLineTest, StoresAndEchoesTypedKeys) {
  placeCursor(console, 3, 10);
  platform.type("-12.5\r");
  EXPECT_EQ(console::editLine(console), "-12.5");
  EXPECT_EQ(rowText(console.screen, 3), std::string(9, ' ') + "-12.5");
  EXPECT_EQ(console.screen.at(3, 10).colour, 7);
  EXPECT_EQ(cursorOf(console.screen), (Position{3, 15}));  // Enter is not shown
}

TEST_F(EditLineTest, TypeAheadIsTakenInOrder) {
  // Both lines arrive in one step. The first call must stop at its Enter and leave the 7 and the
  // second Enter queued for the next call.
  platform.typeAhead("42\r7\r");
  EXPECT_EQ(console::editLine(console), "42");
  EXPECT_EQ(console::editLine(console), "7");
}

TEST_F(EditLineTest, BackspaceAndLeftDropTheLastByteAndBlankItsCell) {
  // Backspace turns 123 into 12, and the 4 makes 124. The Left key then drops the 4 just as
  // Backspace would, and the 5 gives 125.
  platform.type("123\b4");
  platform.pressExtended(console::pc_keys::kLeft);
  platform.type("5\r");
  EXPECT_EQ(console::editLine(console), "125");
  EXPECT_EQ(rowText(console.screen, 1), "125");
  EXPECT_EQ(cursorOf(console.screen), (Position{1, 4}));
}

TEST(EditLineErase, EscErasesTheWholeLine) {
  struct Case {
    const char* name;
    Position start;
    std::string typedAhead;  // in one step before the keys
    std::string keys;
    std::string line;
    std::vector<std::pair<int, std::string>> rows;  // row, its text
    Position cursor;
  };
  // The literals are split after \x1b because a digit that follows would be read as part of the
  // escape. In the second case a and b fill columns 79 and 80, c and d go on the next row, and Esc
  // must blank both rows. In the third the 8 meets a full line and is not stored, yet Esc still
  // clears everything back to row 1.
  const std::vector<Case> cases = {
      {"a short line",
       {5, 20},
       "",
       "abc\x1b"
       "7\r",
       "7",
       {{5, std::string(19, ' ') + "7"}},
       {5, 21}},
      {"across a row boundary", {5, 79}, "", "abcd\x1b\r", "", {{5, ""}, {6, ""}}, {5, 79}},
      {"a full line",
       {1, 1},
       std::string(console::kEntryLineLimit, '7'),
       "8\x1b"
       "5\r",
       "5",
       {{1, "5"}, {2, ""}, {4, ""}},
       {1, 2}},
  };
  for (const Case& c : cases) {
    testing_support::FakePlatform platform;
    console::Console console(platform);
    placeCursor(console, c.start.row, c.start.column);
    if (!c.typedAhead.empty()) platform.typeAhead(c.typedAhead);
    platform.type(c.keys);
    EXPECT_EQ(console::editLine(console), c.line) << c.name;
    for (const auto& [row, text] : c.rows) EXPECT_EQ(rowText(console.screen, row), text) << c.name;
    EXPECT_EQ(cursorOf(console.screen), c.cursor) << c.name;
    // Refusing the 8 on a full line is silent, as is erasing.
    EXPECT_EQ(platform.beeps, 0) << c.name;
  }
}

TEST_F(EditLineTest, ErasingAnEmptyLineChangesNothingOnTheScreen) {
  console.screen.at(4, 80).code = 'M';  // the cell an erase from row 5, column 1 would blank
  placeCursor(console, 5, 1);
  // The copy is taken before any key is handled. Comparing all cells with it also shows that the
  // shaded cursor cell is restored after each wait.
  const console::ScreenState before = console.screen;
  platform.type("\b");
  platform.pressExtended(console::pc_keys::kLeft);
  platform.type("\x1b\r");
  EXPECT_EQ(console::editLine(console), "");
  EXPECT_EQ(console.screen.cells, before.cells);
  EXPECT_EQ(cursorOf(console.screen), (Position{5, 1}));
}

TEST_F(EditLineTest, TextWrapsAtColumnEightyAndBackspaceReturnsToIt) {
  placeCursor(console, 5, 78);
  // a, b and c take columns 78 to 80 and d starts row 6. The first Backspace blanks d and the
  // second crosses back to row 5, so the cursor ends on column 80.
  platform.type("abcd");
  platform.type("\b\b\r");
  EXPECT_EQ(console::editLine(console), "ab");
  EXPECT_EQ(rowText(console.screen, 5), std::string(77, ' ') + "ab");
  EXPECT_EQ(rowText(console.screen, 6), "");
  EXPECT_EQ(cursorOf(console.screen), (Position{5, 80}));
}

TEST(EditLineErase, FromAPendingLineEndScrollsFirst) {
  // "ab" ends in column 80 of row 24: the line end is pending. The erase and byte 29 are
  // output runs, so the scroll comes first: "ab" moves to row 23 and M to row 22, then the
  // cursor steps back from row 24, column 1.
  struct Case {
    const char* name;
    console::KeyPress key;  // after "ab", then x and Enter
    std::string line;
    std::string row23;
    Position cursor;
  };
  const auto character = console::KeyPress::character;
  // After the scroll "ab" stands in columns 79 and 80 of row 23. Backspace and Left drop the b, so
  // x takes its cell and the cursor moves on to row 24. Esc drops both letters, so x lands in
  // column 79. Byte 29 only moves the cursor: x covers the b on the screen, but the line keeps a,
  // b, the code and x.
  const std::vector<Case> cases = {
      {"Backspace", character('\b'), "ax", std::string(78, ' ') + "ax", {24, 1}},
      {"Left",
       console::KeyPress::extended(console::pc_keys::kLeft),
       "ax",
       std::string(78, ' ') + "ax",
       {24, 1}},
      {"Esc", character('\x1b'), "x", std::string(78, ' ') + "x", {23, 80}},
      {"byte 29", character('\x1d'), "ab\x1dx", std::string(78, ' ') + "ax", {24, 1}},
  };
  for (const Case& c : cases) {
    testing_support::FakePlatform platform;
    console::Console console(platform);
    // The marker starts on row 23 and must end on row 22, which proves that the screen scrolled
    // exactly once.
    console.screen.at(23, 1).code = 'M';
    placeCursor(console, 24, 79);
    platform.type("ab");
    // A length of 2 marks an extended key, which has to go in through its own call.
    if (c.key.length == 2) {
      platform.pressExtended(c.key.code);
    } else {
      platform.type(std::string(1, static_cast<char>(c.key.code)));
    }
    platform.type("x\r");
    EXPECT_EQ(console::editLine(console), c.line) << c.name;
    EXPECT_EQ(rowText(console.screen, 22), "M") << c.name;
    EXPECT_EQ(rowText(console.screen, 23), c.row23) << c.name;
    EXPECT_EQ(rowText(console.screen, 24), "") << c.name;
    EXPECT_EQ(cursorOf(console.screen), c.cursor) << c.name;
  }
}

TEST_F(EditLineTest, TypingPastRowTwentyFourScrollsAndBackspaceFollowsTheText) {
  placeCursor(console, 24, 80);
  // The a fills the last cell, and the b forces the scroll and lands at the start of row 24. The
  // first Backspace removes b there, and the second must follow a to row 23, where the scroll took
  // it.
  platform.type("ab\b\b\r");
  EXPECT_EQ(console::editLine(console), "");
  EXPECT_EQ(rowText(console.screen, 23), "");  // "a" moved up with the scroll, then erased
  EXPECT_EQ(rowText(console.screen, 24), "");
  EXPECT_EQ(cursorOf(console.screen), (Position{23, 80}));
}

TEST_F(EditLineTest, AFullLineTakesNoMoreCharactersButStillEdits) {
  platform.typeAhead(std::string(console::kEntryLineLimit, '7'));
  // The 8 is dropped because the line already holds its limit of 255. Backspace then removes the
  // last 7, which makes room for the 9.
  platform.type("8\b9\r");
  const std::string line = console::editLine(console);
  EXPECT_EQ(line, std::string(254, '7') + "9");
  // 255 cells from row 1, column 1: three full rows and 15 cells of row 4.
  EXPECT_EQ(rowText(console.screen, 4), std::string(14, '7') + "9");
  EXPECT_EQ(cursorOf(console.screen), (Position{4, 16}));
}

TEST_F(EditLineTest, AKeyWithoutCharacterCodeAddsByteZero) {
  placeCursor(console, 2, 1);
  // Unlike Left, the Right key does not edit. It stores a zero byte, without its own code, and
  // takes up one cell.
  platform.pressExtended(console::pc_keys::kRight);
  platform.type("5\r");
  // The literal is split because "\05" would be read as one octal escape. The length is given
  // because the string starts with a zero byte.
  EXPECT_EQ(console::editLine(console), std::string("\0"
                                                    "5",
                                                    2));
  EXPECT_EQ(console.screen.at(2, 1).code, 0);  // a blank cell
  EXPECT_EQ(rowText(console.screen, 2), " 5");
}

TEST(EditLineEcho, ControlCodesAreStoredOnceAndEchoed) {
  struct Case {
    Position start;
    char typed;
    Position after;
  };
  // The cursor moves are those of the printed control codes, while the stored line gains just one
  // byte. A tab from column 12 passes five cells to reach 17 but is still a single byte.
  const std::vector<Case> cases = {
      {{5, 10}, '\a', {5, 10}},     {{5, 1}, '\t', {5, 9}},
      {{5, 9}, '\t', {5, 17}},      {{5, 12}, '\t', {5, 17}},
      {{5, 73}, '\t', {6, 1}},      {{5, 80}, '\t', {6, 1}},
      {{5, 10}, '\n', {6, 1}},      {{5, 10}, '\v', {1, 1}},
      {{5, 10}, '\f', {1, 1}},      {{5, 80}, '\x1c', {6, 1}},
      {{24, 80}, '\x1c', {24, 80}}, {{5, 1}, '\x1d', {4, 80}},
      {{1, 1}, '\x1d', {1, 1}},     {{5, 5}, '\x1e', {4, 5}},
      {{1, 5}, '\x1e', {1, 5}},     {{5, 5}, '\x1f', {6, 5}},
      {{24, 5}, '\x1f', {24, 5}},   {{5, 10}, '\x01', {5, 11}},  // drawn as its glyph
  };
  for (const Case& c : cases) {
    testing_support::FakePlatform platform;
    console::Console console(platform);
    placeCursor(console, c.start.row, c.start.column);
    // The braces make a string of two characters. With parentheses the first value would be taken
    // as a repeat count.
    platform.type(std::string{c.typed, '\r'});
    EXPECT_EQ(console::editLine(console), std::string(1, c.typed)) << int{c.typed};
    EXPECT_EQ(cursorOf(console.screen), c.after)
        << int{c.typed} << " from column " << c.start.column;
    EXPECT_EQ(platform.beeps, c.typed == '\a' ? 1 : 0) << int{c.typed};
  }
}

TEST(EditLineEcho, TabBlanksTheCellsItPasses) {
  testing_support::FakePlatform platform;
  console::Console console(platform);
  for (int column = 1; column <= 10; ++column) console.screen.at(3, column).code = 'x';
  placeCursor(console, 3, 2);
  // From column 2 the tab blanks columns 2 to 8 and stops at 9, so the x cells in columns 1, 9 and
  // 10 remain.
  platform.type("\t\r");
  console::editLine(console);
  EXPECT_EQ(rowText(console.screen, 3), "x       xx");
}

TEST(EditLineEcho, FormFeedClearsTheScreen) {
  testing_support::FakePlatform platform;
  console::Console console(platform);
  // The marker on row 25 shows that the clear covers the bottom row too, which scrolling text does
  // not touch.
  console.screen.at(25, 1).code = 'M';
  placeCursor(console, 5, 10);
  platform.type("ab\f\r");
  // The line keeps a and b although the form feed has wiped them from the screen.
  EXPECT_EQ(console::editLine(console), "ab\f");
  EXPECT_EQ(testing_support::screenText(console.screen), std::string(25, '\n'));
}

// The cells shown inverted: the only cells whose background is not 0.
std::vector<Position> invertedCells(const console::ScreenState& screen) {
  std::vector<Position> cells;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      if (screen.at(row, column).background != 0) cells.push_back(Position{row, column});
    }
  }
  return cells;
}

TEST(EditLineCursor, ShownInvertedOnlyWhileWaiting) {
  testing_support::FakePlatform platform;
  console::Console console(platform);
  console.screen.textColour = 7;
  placeCursor(console, 5, 10);
  platform.type("ab\b\r");
  EXPECT_EQ(console::editLine(console), "a");

  // One picture is recorded for each of the four keys, before the key is handled. The cursor waits
  // at column 10 for a, 11 for b, 12 for Backspace, and back at 11 for Enter.
  const std::vector<Position> expected = {{5, 10}, {5, 11}, {5, 12}, {5, 11}};
  ASSERT_EQ(platform.presented.size(), expected.size());
  for (std::size_t wait = 0; wait < expected.size(); ++wait) {
    EXPECT_EQ(invertedCells(platform.presented[wait]), std::vector<Position>{expected[wait]})
        << "wait " << wait;
  }
  // At the second wait "a" stands in light grey and the blank after it is inverted.
  EXPECT_EQ(platform.presented[1].at(5, 10), (console::Cell{'a', 7, 0}));
  EXPECT_EQ(platform.presented[1].at(5, 11), (console::Cell{' ', 15, 15}));
  EXPECT_TRUE(invertedCells(console.screen).empty());
  EXPECT_EQ(console.screen.at(5, 11), (console::Cell{' ', 7, 0}));  // the erase's space
}

TEST(EditLineCursor, NoCellIsShownWhileALineEndIsPending) {
  testing_support::FakePlatform platform;
  console::Console console(platform);
  placeCursor(console, 24, 80);
  // The first wait shades the last cell of row 24. Once a fills that cell, the cursor has no
  // column until the scroll runs, so the second wait shades nothing.
  platform.type("a\r");
  console::editLine(console);
  ASSERT_EQ(platform.presented.size(), 2u);
  EXPECT_EQ(invertedCells(platform.presented[0]), (std::vector<Position>{{24, 80}}));
  EXPECT_TRUE(invertedCells(platform.presented[1]).empty());
  // Enter writes nothing to the screen in editLine, so the scroll is still to come when the line
  // is returned.
  EXPECT_TRUE(console.screen.lineEndPending());
}

TEST_F(EditLineTest, CtrlBreakDuringEntryEndsTheProgramAtOnce) {
  // Here the break ends the wait itself, whereas at a plain key wait it takes effect only after
  // another key. Each typed key is a step of its own, so two steps remain.
  platform.type("12").pressBreak().type("3\r");
  EXPECT_THROW(console::editLine(console), console::ProgramEnd);
  EXPECT_EQ(platform.stepsLeft(), 2u);  // "3" and Enter were never waited for
  EXPECT_FALSE(console.keyboard.breakRequested());
  EXPECT_TRUE(invertedCells(console.screen).empty());  // the cursor went before the end
}

TEST_F(EditLineTest, CtrlBreakWinsOverKeysAlreadyQueued) {
  console.keyboard.pressKey(console::KeyPress::character('5'));
  console.keyboard.pressKey(console::KeyPress::character('\r'));
  // The break comes after a complete line, yet it is acted on first: the 5 and Enter are thrown
  // away, and nothing is echoed.
  console.keyboard.pressBreak();
  EXPECT_THROW(console::editLine(console), console::ProgramEnd);
  EXPECT_TRUE(console.keyboard.empty());
  EXPECT_EQ(rowText(console.screen, 1), "");
}

TEST_F(EditLineTest, InputThatEndsBeforeEnterEndsTheProgram) {
  platform.type("12");
  EXPECT_THROW(console::editLine(console), console::ProgramEnd);
}

// Uses the same console setup as the line tests, but gives the number tests a suite name of their
// own.
class InputNumberTest : public EditLineTest {};

TEST_F(InputNumberTest, PrintsPromptAndEchoThenEndsTheLine) {
  placeCursor(console, 2, 30);
  platform.type("100\r");
  EXPECT_EQ(console::inputNumber(console, "Enter power IN  "), numeric::Single(100.0f));
  EXPECT_EQ(rowText(console.screen, 2), std::string(29, ' ') + "Enter power IN  ? 100");
  EXPECT_EQ(cursorOf(console.screen), (Position{3, 1}));
  // A number that fits must leave no arithmetic error, because a leftover one would end the
  // program at the next check.
  EXPECT_FALSE(console.arithmetic.pending());
}

TEST_F(InputNumberTest, APromptThatDoesNotFitStartsWhereTheCursorIs) {
  // With "? " the prompt has 18 characters and would end at column 87. It is not moved to the next
  // row as printed text would be: 11 characters fill columns 70 to 80 and the rest wraps.
  placeCursor(console, 2, 70);
  platform.type("5\r");
  EXPECT_EQ(console::inputNumber(console, "Enter power IN  "), numeric::Single(5.0f));
  EXPECT_EQ(rowText(console.screen, 2), std::string(69, ' ') + "Enter power");
  EXPECT_EQ(rowText(console.screen, 3), " IN  ? 5");
  EXPECT_EQ(cursorOf(console.screen), (Position{4, 1}));
}

TEST_F(InputNumberTest, AnEntryEndingAtColumnEightyLeavesAnEmptyRow) {
  placeCursor(console, 24, 60);
  platform.type("123\r");  // "OUTPUT impedance? " takes columns 60-77, "123" ends on 80
  EXPECT_EQ(console::inputNumber(console, "OUTPUT impedance"), numeric::Single(123.0f));
  // The 3 in column 80 leaves a pending scroll, which runs before the line end, and the line end
  // then scrolls again. The two scrolls move the text from row 24 to row 22.
  EXPECT_EQ(rowText(console.screen, 22), std::string(59, ' ') + "OUTPUT impedance? 123");
  EXPECT_EQ(rowText(console.screen, 23), "");
  EXPECT_EQ(rowText(console.screen, 24), "");
  EXPECT_EQ(cursorOf(console.screen), (Position{24, 1}));
}

TEST_F(InputNumberTest, TooLargeANumberLeavesErrorSixAfterTheLineEnd) {
  placeCursor(console, 2, 30);
  platform.type("1e39\r");
  // The call returns normally with the error only recorded, so the echo and the line end are
  // complete before the later check ends the program.
  console::inputNumber(console, "Enter power IN  ");
  EXPECT_EQ(console.arithmetic.pending(), numeric::ErrorNumber::Overflow);
  EXPECT_EQ(rowText(console.screen, 2), std::string(29, ' ') + "Enter power IN  ? 1e39");
  EXPECT_EQ(cursorOf(console.screen), (Position{3, 1}));
  EXPECT_THROW(console::checkArithmetic(console, 640), console::ProgramEnd);
}

TEST(InputNumberStore, RoundsToSinglePrecision) {
  struct Case {
    const char* typed;
    float expected;
    bool overflow;
  };
  // The largest single is about 3.4E38, so 1e39 overflows with either sign, and so does 1e306.
  // From 1e307 on the table expects 0 with no error. 1e-45 is more than half of the smallest step
  // and rounds up to it, while 1e-50 rounds to 0. 16777217 lies midway between two singles and
  // goes to the even one.
  const std::vector<Case> cases = {
      {"\r", 0.0f, false},
      {"1e38\r", 1e38f, false},
      {"1e306\r", 0.0f, true},
      {"-1e39\r", 0.0f, true},
      {"1e307\r", 0.0f, false},
      {"1e400\r", 0.0f, false},
      {"1e-50\r", 0.0f, false},
      {"1e-45\r", std::numeric_limits<float>::denorm_min(), false},  // 2^-149 = 1.4E-45
      {"16777217\r", 16777216.0f, false},                            // a tie, to even
      {"52.3\r", 52.299999237060546875f, false},
      {"abc\r", 0.0f, false},
  };
  for (const Case& c : cases) {
    // A fresh console for each case keeps the overflow of one entry from being seen in the next.
    testing_support::FakePlatform platform;
    console::Console console(platform);
    platform.type(c.typed);
    const numeric::Single value = console::inputNumber(console, "");
    EXPECT_EQ(console.arithmetic.pending().has_value(), c.overflow) << c.typed;
    // After an overflow the returned value is not checked, so the 0 in those rows of the table
    // says nothing about it.
    if (!c.overflow) {
      EXPECT_EQ(value.value(), c.expected) << c.typed;
    }
  }
}

TEST(InputNumberStore, MinusZeroIsStoredAsNegativeZero) {
  testing_support::FakePlatform platform;
  console::Console console(platform);
  platform.type("-0\r");
  const numeric::Single value = console::inputNumber(console, "");
  EXPECT_TRUE(value.isZero());
  // Negative and positive zero compare equal, so only the sign bit can show that the minus was
  // kept.
  EXPECT_TRUE(std::signbit(value.value()));
}

}  // namespace
