// SPDX-License-Identifier: MIT
#pragma once
// Whole runs of the dialogue on the headless console, and the screens they should leave,
// built by placing each text at the row and column where it belongs.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialogue.h"
#include "console/code_page_437.h"
#include "console/console.h"
#include "tests/support/fake_platform.h"
#include "tests/support/screen_text.h"
#include "tests/support/utf8.h"

namespace app_testing {

// One run from start to the end of the program. Script the keys on `platform`, then `run`.
struct DialogueRun {
  testing_support::FakePlatform platform;
  console::Console console{platform};
  std::optional<console::ProgramEnd> end;

  void run() {
    console::startProgram(console);
    try {
      app::runDialogue(console);
    } catch (const console::ProgramEnd& programEnd) {
      end = programEnd;
    }
  }
  // The picture before the n-th clearScreen (0: the title screen, 1: the first choice, ...).
  const console::ScreenState& page(std::size_t n) const { return platform.clearedPages.at(n); }
  const console::ScreenState& last() const { return platform.finalPicture.value(); }
};

// `count` copies of one UTF-8 character.
inline std::string repeat(std::string_view character, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += character;
  return text;
}

class ExpectedScreen {
 public:
  ExpectedScreen() { rows_.fill(std::u32string(console::kColumns, U' ')); }

  // Places a UTF-8 text from `column` of `row` on (1-based), within the row.
  ExpectedScreen& at(int row, int column, std::string_view text) {
    std::u32string& line = rows_.at(row - 1);
    std::size_t index = column - 1;
    for (const char32_t c : testing_support::decodeUtf8(text)) line.at(index++) = c;
    return *this;
  }

  // As testing_support::screenText gives it: 25 rows, trailing blanks removed.
  std::string text() const {
    std::string out;
    for (const std::u32string& line : rows_) {
      std::u32string trimmed = line.substr(0, line.find_last_not_of(U' ') + 1);
      for (char32_t c : trimmed) console::appendUtf8(out, c);
      out += "\n";
    }
    return out;
  }

 private:
  std::array<std::u32string, console::kRows> rows_;
};

inline void expectScreen(const console::ScreenState& actual, const ExpectedScreen& expected) {
  EXPECT_EQ(testing_support::screenText(actual), expected.text());
}

// Every glyph in light grey (7), except those of `reportRow` (if any), which are white (15).
inline void expectColours(const console::ScreenState& screen, int reportRow = 0) {
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const console::Cell& cell = screen.at(row, column);
      if (cell.code == ' ') continue;
      EXPECT_EQ(cell.colour, row == reportRow ? 15 : 7) << "row " << row << ", column " << column;
      EXPECT_EQ(cell.background, 0) << "row " << row << ", column " << column;
    }
  }
}

// The screens of the dialogue, from the texts and columns they are laid out with.

inline ExpectedScreen titleScreen() {
  ExpectedScreen s;
  s.at(1, 1, "╔" + repeat("═", 26) + " RESISTIVE ATTENUATORS " + repeat("═", 27) + "╗");
  for (int row = 2; row <= 11; ++row) s.at(row, 1, "║").at(row, 78, "║");
  s.at(3, 10, " For attenuating RF-Power or matching different impedances.");
  s.at(5, 2, "   If you get negative resistance-values, the matching-ratio is too large.");
  s.at(7, 2, "                       Try matching in two steps.");
  s.at(9, 2, "    Enter 0 as power IN if wattage is not needed or attenuation is known.");
  s.at(11, 2, "   Powers in watts, impedances in ohms; P picks PI, any other key T.");
  s.at(12, 1, "╚" + repeat("═", 76) + "╝");
  s.at(13, 27, "Press any key to start.");
  return s;
}

inline ExpectedScreen choiceScreen() {
  ExpectedScreen s;
  s.at(2, 21, "╔" + repeat("═", 35) + "╗");
  for (int row : {3, 5, 7}) s.at(row, 21, "║").at(row, 57, "║");
  s.at(4, 21, "║ Enter T for  T-network attenuator ║");
  s.at(6, 21, "║ Enter P for PI-network attenuator ║");
  s.at(8, 21, "╚" + repeat("═", 35) + "╝");
  return s;
}

enum class Network { Tee, Pi };

// Rows 2-8 of the results screen, `offset` rows further down.
inline void resultsHeading(ExpectedScreen& s, Network network, std::string_view impedances,
                           int offset = 0) {
  s.at(2 + offset, 23, "┌" + repeat("─", 31) + "┐");
  s.at(3 + offset, 23, "│Unbalanced resistive attenuator│");
  s.at(4 + offset, 23, "└" + repeat("─", 31) + "┘");
  if (network == Network::Pi) {
    s.at(6 + offset, 34, "PI-network");
  } else {
    s.at(6 + offset, 35, "T-network");
  }
  s.at(8 + offset, 20, impedances);
}

// Rows 10-12: the table heading and its rule.
inline void tableHeading(ExpectedScreen& s, Network network, int offset = 0) {
  s.at(10 + offset, 20,
       network == Network::Pi ? "Att.        R4          R5          R6"
                              : "Att.        R1          R2          R3");
  s.at(11 + offset, 20, "-dB        ohms        ohms        ohms");
  s.at(12 + offset, 18, repeat("─", 43));
}

// Rows 17-21 and the repeat question on row 23.
inline void schematicAndQuestion(ExpectedScreen& s, Network network, int offset = 0) {
  if (network == Network::Pi) {
    s.at(17 + offset, 26, "   o────┬────████────┬────o");
    s.at(18 + offset, 26, "        │     R5     │");
    s.at(19 + offset, 26, "        █R4          █R6");
    s.at(20 + offset, 26, "        │            │");
    s.at(21 + offset, 26, "        ┴            ┴");
  } else {
    s.at(17 + offset, 27, "   o────███───┬──███────o");
    s.at(18 + offset, 27, "         R1   │   R3");
    s.at(19 + offset, 27, "              █R2");
    s.at(20 + offset, 27, "              │");
    s.at(21 + offset, 27, "              ┴");
  }
  s.at(23 + offset, 29, "Another calculation Y/N ?");
}

// A whole results screen that fits in rows 1-24.
inline ExpectedScreen resultsScreen(Network network, std::string_view impedances,
                                    std::string_view valueRow, std::string_view wattsRow) {
  ExpectedScreen s;
  resultsHeading(s, network, impedances);
  tableHeading(s, network);
  s.at(13, 20, valueRow);
  s.at(15, 20, wattsRow);
  schematicAndQuestion(s, network);
  return s;
}

}  // namespace app_testing
