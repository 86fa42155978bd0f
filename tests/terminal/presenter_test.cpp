// SPDX-License-Identifier: MIT
#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/terminal_model.h"

namespace {

using console::Rgb;
using terminal::Charset;
using terminal::ColourDepth;
using terminal::Presenter;
using terminal::TerminalSize;

constexpr Rgb kBlue{0, 0, 170};
constexpr Rgb kLightGrey{170, 170, 170};
constexpr Rgb kWhite{255, 255, 255};

using testing_support::TerminalModel;

// A terminal whose screen held '?' in colours of its own before the presenter's output.
TerminalModel freshTerminal() {
  return TerminalModel(TerminalModel::Cell{U'?', {1, 2, 3}, {1, 2, 3}, false});
}

// The presenter's output on `terminal`: nothing in it may be other than cursor positions,
// erase, colours and text.
void readBack(TerminalModel& terminal, std::string_view out) {
  terminal.feed(out);
  for (const std::string& stray : terminal.stray()) ADD_FAILURE() << "stray output: " << stray;
}

// The application's picture: light grey on blue.
console::ScreenState blueScreen() {
  console::ScreenState screen;
  screen.palette[0] = 0x01;
  return screen;
}

void put(console::ScreenState& screen, int row, int column, std::string_view text, int colour) {
  for (unsigned char c : text)
    screen.at(row, column++) = console::Cell{c, static_cast<std::uint8_t>(colour), 0};
}

TEST(Presenter, FirstFramePaintsEveryCell) {
  console::ScreenState screen = blueScreen();
  put(screen, 1, 1, "Hi", 7);
  put(screen, 2, 1, "\x01x", 7);  // a pictograph that may be wide, then a letter after it
  put(screen, 25, 79, "\xc9\xcd", 15);
  screen.at(3, 5) = console::Cell{' ', 15, 15};  // the line editor's cursor on a blank

  Presenter presenter(ColourDepth::Direct, Charset::Utf8);
  TerminalModel terminal = freshTerminal();
  readBack(terminal, presenter.frame(screen));

  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const TerminalModel::Cell& cell = terminal.at(row, column);
      ASSERT_FALSE(cell.defaultColours) << row << "," << column;
      EXPECT_EQ(cell.background, (row == 3 && column == 5) ? kWhite : kBlue)
          << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.at(1, 1).character, U'H');
  EXPECT_EQ(terminal.at(1, 1).glyph, kLightGrey);
  EXPECT_EQ(terminal.at(1, 2).character, U'i');
  EXPECT_EQ(terminal.at(1, 3).character, U' ');
  EXPECT_EQ(terminal.at(2, 1).character, U'\u263A');
  EXPECT_EQ(terminal.at(2, 2).character, U'x');
  EXPECT_EQ(terminal.at(25, 79).character, U'\u2554');
  EXPECT_EQ(terminal.at(25, 80).character, U'\u2550');
  EXPECT_EQ(terminal.at(25, 80).glyph, kWhite);
}

TEST(Presenter, WritesOnlyWhatChanged) {
  console::ScreenState screen = blueScreen();
  Presenter presenter(ColourDepth::Direct, Charset::Utf8);
  presenter.frame(screen);  // blanks on blue; the cursor ends at column 80 of row 25

  EXPECT_EQ(presenter.frame(screen), "");

  // The blue in force stays; only the glyph colour is said.
  put(screen, 5, 10, "X", 15);
  EXPECT_EQ(presenter.frame(screen), "\x1b[5;10H\x1b[38;2;255;255;255mX");
  EXPECT_EQ(presenter.frame(screen), "");

  // Neighbouring cells follow without a cursor move; the colour is said once.
  put(screen, 7, 1, "ab\xcd", 7);
  EXPECT_EQ(presenter.frame(screen), "\x1b[7;1H\x1b[38;2;170;170;170mab\u2550");
}

TEST(Presenter, ShortGapsAlongARowAreWrittenAgainOrSkipped) {
  console::ScreenState screen = blueScreen();
  Presenter presenter(ColourDepth::Direct, Charset::Utf8);
  put(screen, 3, 1, "a", 7);
  presenter.frame(screen);
  put(screen, 3, 1, "b c", 7);  // the blank between is unchanged and cheaper to write again
  EXPECT_EQ(presenter.frame(screen), "\x1b[3;1Hb c");
  put(screen, 3, 1, "d", 7);
  put(screen, 3, 20, "e", 7);  // seventeen unchanged cells: a jump along the row
  EXPECT_EQ(presenter.frame(screen), "\x1b[3;1Hd\x1b[18Ce");
  // In white around the grey "e": writing "e" again would need its colour, so it is skipped.
  put(screen, 3, 19, "f", 15);
  put(screen, 3, 21, "g", 15);
  EXPECT_EQ(presenter.frame(screen), "\x1b[3;19H\x1b[38;2;255;255;255mf\x1b[Cg");
}

TEST(Presenter, ResultOfManyFramesIsThePicture) {
  console::ScreenState screen = blueScreen();
  Presenter presenter(ColourDepth::Direct, Charset::Utf8);
  TerminalModel terminal = freshTerminal();
  const char* rows[] = {"Att.        R4", "20.0       61.1", "\x01\x02 x \xdb y",
                        "  o\xc4\xc4\xc2  o"};
  for (int round = 0; round < 4; ++round) {
    for (int r = 0; r < 4; ++r) {
      put(screen, 2 * r + 1, 3 + round, rows[(r + round) % 4], round % 2 ? 15 : 7);
    }
    screen.at(10, 10 + round) = console::Cell{' ', 15, 15};
    readBack(terminal, presenter.frame(screen));
  }
  TerminalModel fresh = freshTerminal();
  Presenter repainting(ColourDepth::Direct, Charset::Utf8);
  readBack(fresh, repainting.frame(screen));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const TerminalModel::Cell& a = terminal.at(row, column);
      const TerminalModel::Cell& b = fresh.at(row, column);
      ASSERT_EQ(a.character, b.character) << row << "," << column;
      ASSERT_EQ(a.background, b.background) << row << "," << column;
      if (a.character != U' ') {
        ASSERT_EQ(a.glyph, b.glyph) << row << "," << column;
      }
    }
  }
}

TEST(Presenter, NewBackgroundColourReachesEveryCell) {
  console::ScreenState screen;  // black, as after the mode switch
  put(screen, 1, 1, "A", 7);
  Presenter presenter(ColourDepth::Direct, Charset::Utf8);
  TerminalModel terminal = freshTerminal();
  readBack(terminal, presenter.frame(screen));
  screen.palette[0] = 0x01;
  readBack(terminal, presenter.frame(screen));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(terminal.at(row, column).background, kBlue) << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.at(1, 1).character, U'A');
}

TEST(Presenter, TooSmallTerminalGetsOneMessageThenAFullRepaint) {
  console::ScreenState screen = blueScreen();
  Presenter presenter(ColourDepth::Direct, Charset::Utf8);
  presenter.frame(screen);

  presenter.resize({20, 70});
  EXPECT_EQ(presenter.frame(screen),
            "\x1b[0m\x1b[H\x1b[2JThe attenuator needs a terminal of 80 x 25; this one is 70 x 20.");
  put(screen, 1, 1, "Z", 7);  // the program goes on while the terminal is small
  EXPECT_EQ(presenter.frame(screen), "");

  presenter.resize({25, 80});
  TerminalModel terminal = freshTerminal();
  readBack(terminal, presenter.frame(screen));
  EXPECT_EQ(terminal.at(1, 1).character, U'Z');
  EXPECT_EQ(terminal.at(25, 80).background, kBlue);
}

TEST(Presenter, AsciiFallbackForOtherCharacterSets) {
  console::ScreenState screen;
  put(screen, 1, 1, "\xc9\xcd\xbb\xb3\xdb\x84", 7);
  Presenter presenter(ColourDepth::Ansi16, Charset::Ascii);
  presenter.frame(screen);
  put(screen, 1, 1, "\xc8\xc4\xd9", 15);
  EXPECT_EQ(presenter.frame(screen), "\x1b[1;1H\x1b[97m+-+");
}

TEST(Presenter, TheTooSmallMessageFitsTheTerminalAndNeverCutsAFigure) {
  struct Case {
    TerminalSize size;  // rows, columns
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{25, 79}, {"The attenuator needs a terminal of 80 x 25; this one is 79 x 25."}},
      {{5, 40}, {"The attenuator needs a terminal of", "80 x 25; this one is 40 x 5."}},
      // The sentence would take 8 rows of 10: the short form, wrapped.
      {{5, 10}, {"Needs", "80x25, has", "10x5"}},
      {{1, 30}, {"Needs 80x25, has 30x1"}},
      // Room for one row: what fits whole.
      {{1, 12}, {"Needs 80x25,"}},
      {{2, 5}, {"Needs"}},
      {{3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
    std::string expected = "\x1b[0m\x1b[H\x1b[2J";
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      if (i > 0) expected += "\x1b[" + std::to_string(i + 1) + ";1H";
      expected += c.rows[i];
    }
    Presenter presenter(ColourDepth::Direct, Charset::Utf8);
    presenter.resize(c.size);
    EXPECT_EQ(presenter.frame(console::ScreenState{}), expected);
  }
}

}  // namespace
