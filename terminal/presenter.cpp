// SPDX-License-Identifier: MIT
#include "terminal/presenter.h"

#include <algorithm>

#include "console/code_page_437.h"

namespace terminal {

using console::kColumns;
using console::kRows;

namespace {

// Attributes off, cursor home, whole screen erased in the terminal's default colours, so
// that whatever lies beyond the 80 x 25 grid shows those.
constexpr std::string_view kResetAndErase = "\x1b[0m\x1b[H\x1b[2J";

// A cell whose glyph sets no pixel: its glyph colour does not show.
bool isBlank(std::uint8_t code) {
  return code == 0 || code == ' ' || code == 0xFF;
}

// Glyphs after which every terminal has moved its cursor by exactly one cell: ASCII, the
// letters, the lines and blocks, the Greek and mathematical signs. The pictographs of codes
// 1-31 and 127 are wide in some fonts, so the next cell is addressed afresh.
bool advancesOneCell(std::uint8_t code) {
  return code == 0 || (code >= 32 && code != 127);
}

char asciiFallback(std::uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code == 0 || code == 0xFF) return ' ';
  switch (code) {
    case 0xB3:
    case 0xBA:
      return '|';
    case 0xC4:
      return '-';
    case 0xCD:
      return '=';
    default:
      break;
  }
  if (code >= 0xB4 && code <= 0xDA) return '+';  // corners and tees
  if ((code >= 0xB0 && code <= 0xB2) || (code >= 0xDB && code <= 0xDF)) return '#';
  return '?';
}

void appendCursorTo(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

// `words` laid out over at most `rows` rows of `columns`, a blank between two words of a row.
// `complete`: every word found room.
std::vector<std::string> wrapWords(const std::vector<std::string>& words, TerminalSize size,
                                   bool& complete) {
  std::vector<std::string> lines;
  complete = false;
  for (const std::string& word : words) {
    const int length = static_cast<int>(word.size());
    if (length > size.columns) return lines;
    if (!lines.empty() && static_cast<int>(lines.back().size()) + 1 + length <= size.columns) {
      lines.back() += ' ' + word;
    } else if (static_cast<int>(lines.size()) < size.rows) {
      lines.push_back(word);
    } else {
      return lines;
    }
  }
  complete = true;
  return lines;
}

}  // namespace

std::vector<std::string> Presenter::tooSmallMessage(TerminalSize size) {
  const std::string needed = std::to_string(kColumns) + " x " + std::to_string(kRows);
  const std::string has = std::to_string(size.columns) + " x " + std::to_string(size.rows);
  // A figure and the sign after it are one word: "80 x 25;".
  const std::vector<std::string> sentence = {"The",      "attenuator", "needs",      "a",
                                             "terminal", "of",         needed + ";", "this",
                                             "one",      "is",         has + "."};
  bool complete = false;
  std::vector<std::string> lines = wrapWords(sentence, size, complete);
  if (complete) return lines;
  auto tight = [](std::string figure) {
    std::erase(figure, ' ');
    return figure;
  };
  return wrapWords({"Needs", tight(needed) + ",", "has", tight(has)}, size, complete);
}

void Presenter::resize(TerminalSize size) {
  size_ = size;
  valid_ = false;
  messageShown_ = false;
}

void Presenter::appendGlyph(std::string& out, std::uint8_t code) const {
  if (charset_ == Charset::Ascii) {
    out += asciiFallback(code);
  } else {
    console::appendUtf8(out, console::kCodePage437[code]);
  }
}

std::string Presenter::frame(const console::ScreenState& screen) {
  std::string out;
  if (tooSmall()) {
    if (!messageShown_) {
      out = kResetAndErase;
      const std::vector<std::string> lines = tooSmallMessage(size_);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) appendCursorTo(out, static_cast<int>(i) + 1, 1);
        out += lines[i];
      }
      messageShown_ = true;
      valid_ = false;
    }
    return out;
  }

  const bool repaint = !valid_;
  if (!repaint && screen.cells == lastCells_ && screen.palette == lastPalette_) return out;
  lastCells_ = screen.cells;
  lastPalette_ = screen.palette;
  if (repaint) {
    out = kResetAndErase;
    terminal_ = TerminalState{};
  }

  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Shown shown = shownCell(screen, row, column);
      Shown& before = shown_[index(row, column)];
      if (!repaint && shown == before) continue;
      before = shown;
      moveCursor(out, row, column);
      appendCell(out, shown, column);
    }
  }
  valid_ = true;
  messageShown_ = false;
  return out;
}

Presenter::Shown Presenter::shownCell(const console::ScreenState& screen, int row, int column) {
  const console::Cell& cell = screen.at(row, column);
  Shown shown{cell.code, screen.palette[cell.colour & 15], screen.palette[cell.background & 15]};
  if (isBlank(shown.code)) {
    shown.code = ' ';
    shown.glyph = shown.background;  // a change of an unseen colour is no change
  }
  return shown;
}

bool Presenter::showsAsInForce(const Shown& shown) const {
  if (!advancesOneCell(shown.code) || shown.background != terminal_.backgroundColour) return false;
  return isBlank(shown.code) || shown.glyph == terminal_.glyphColour;
}

void Presenter::moveCursor(std::string& out, int row, int column) {
  if (terminal_.cursorRow == row && terminal_.cursorColumn == column) return;
  if (terminal_.cursorRow == row && terminal_.cursorColumn < column) {
    // Along the row: writing the unchanged cells in between again is often shorter than any
    // jump (one blank between two words), and "ESC [ n C" is shorter than a full address.
    const int gap = column - terminal_.cursorColumn;
    const std::string jump = gap == 1 ? "\x1b[C" : "\x1b[" + std::to_string(gap) + "C";
    std::string rewrite;
    for (int c = terminal_.cursorColumn; c < column; ++c) {
      const Shown& between = shown_[index(row, c)];
      if (!showsAsInForce(between) || rewrite.size() > jump.size()) {
        rewrite = jump;
        break;
      }
      appendGlyph(rewrite, between.code);
    }
    out += rewrite.size() <= jump.size() ? rewrite : jump;
  } else {
    appendCursorTo(out, row, column);
  }
  terminal_.cursorRow = row;
  terminal_.cursorColumn = column;
}

void Presenter::appendCell(std::string& out, const Shown& shown, int column) {
  const bool glyphColourChanges = !isBlank(shown.code) && terminal_.glyphColour != shown.glyph;
  const bool backgroundChanges = terminal_.backgroundColour != shown.background;
  if (glyphColourChanges || backgroundChanges) {
    out += "\x1b[";
    if (glyphColourChanges) {
      out += colourParameters(shown.glyph, depth_, false);
      terminal_.glyphColour = shown.glyph;
      if (backgroundChanges) out += ';';
    }
    if (backgroundChanges) {
      out += colourParameters(shown.background, depth_, true);
      terminal_.backgroundColour = shown.background;
    }
    out += 'm';
  }
  appendGlyph(out, shown.code);
  // Autowrap is off: after column 80 the cursor stays there. After a glyph that may be wide
  // the cursor's place is not known.
  const bool moved = column < kColumns && advancesOneCell(shown.code);
  terminal_.cursorRow = moved ? terminal_.cursorRow : 0;
  terminal_.cursorColumn = column + 1;
}

}  // namespace terminal
