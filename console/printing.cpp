// SPDX-License-Identifier: MIT
#include "console/printing.h"

#include <algorithm>
#include <string>

namespace console {

namespace {

constexpr unsigned char kBell = 7;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kHome = 11;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kCursorRight = 28;
constexpr unsigned char kCursorUp = 30;
constexpr unsigned char kCursorDown = 31;

// Print zones start in these columns.
constexpr int kZoneStarts[] = {15, 29, 43, 57};

}  // namespace

void TextScreen::carryOutPendingLineEnd() {
  if (screen_.lineEndPending()) scrollUp();
}

// The cursor has passed column 80. On row 24 the scroll waits for the next output run when
// the character just written ended its run.
void TextScreen::wrap(bool moreOfRunFollows) {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow < kLastPrintingRow) {
    ++screen_.cursorRow;
  } else if (moreOfRunFollows) {
    scrollUp();
  } else {
    screen_.cursorColumn = 0;
  }
}

void TextScreen::drawGlyph(unsigned char byte, bool moreOfRunFollows) {
  screen_.at(screen_.cursorRow, screen_.cursorColumn) =
      Cell{byte, static_cast<std::uint8_t>(screen_.textColour), 0};
  if (++screen_.cursorColumn > kColumns) wrap(moreOfRunFollows);
}

// The line end of newLine, once a pending one has been carried out.
void TextScreen::endLine() {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow < kLastPrintingRow) {
    ++screen_.cursorRow;
  } else {
    scrollUp();
  }
}

// The cursor movements of the control codes 28-31. An output run has carried out a pending
// line end before any of them.
void TextScreen::cursorRight() {
  if (screen_.cursorColumn < kColumns) {
    ++screen_.cursorColumn;
  } else if (screen_.cursorRow < kLastPrintingRow) {
    screen_.cursorColumn = 1;
    ++screen_.cursorRow;
  }
}

void TextScreen::cursorLeft() {
  if (screen_.cursorColumn > 1) {
    --screen_.cursorColumn;
  } else if (screen_.cursorRow > 1) {
    screen_.cursorColumn = kColumns;
    --screen_.cursorRow;
  }
}

void TextScreen::cursorUp() {
  if (screen_.cursorRow > 1) --screen_.cursorRow;
}

void TextScreen::cursorDown() {
  if (screen_.cursorRow < kLastPrintingRow) ++screen_.cursorRow;
}

// One byte of an output run: a control code acts, every other byte is drawn.
void TextScreen::writeByte(unsigned char byte, bool moreOfRunFollows) {
  switch (byte) {
    case kBell:
      outside_.bell();
      break;
    case kTab: {
      // As many blanks as reach the next column c with c - 1 a multiple of 8.
      const int column = screen_.cursorColumn;
      const int blanks = 8 - (column - 1) % 8;
      for (int i = 0; i < blanks; ++i) drawGlyph(' ', moreOfRunFollows || i + 1 < blanks);
      break;
    }
    case kLineFeed:
    case kCarriageReturn:
      endLine();
      break;
    case kHome:
      screen_.cursorRow = 1;
      screen_.cursorColumn = 1;
      break;
    case kFormFeed:
      clear();
      break;
    case kCursorRight:
      cursorRight();
      break;
    case kCursorLeftCode:
      cursorLeft();
      break;
    case kCursorUp:
      cursorUp();
      break;
    case kCursorDown:
      cursorDown();
      break;
    default:
      drawGlyph(byte, moreOfRunFollows);
  }
}

void TextScreen::writeRun(std::string_view bytes) {
  carryOutPendingLineEnd();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    writeByte(static_cast<unsigned char>(bytes[i]), i + 1 < bytes.size());
  }
}

void TextScreen::writeBlanks(int count) {
  writeRun(std::string(static_cast<std::size_t>(count), ' '));
}

void TextScreen::clear() {
  outside_.beforeClear(screen_);
  screen_.cells.fill(Cell{});
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
}

void TextScreen::print(std::string_view text) {
  outside_.checkBreak();
  if (text.empty()) return;
  // A text that does not fit on the rest of the row starts on the next one, unless it is too
  // long for any row. A pending line end counts as column 1.
  const int column = screen_.lineEndPending() ? 1 : screen_.cursorColumn;
  const auto length = static_cast<int>(std::min<std::size_t>(text.size(), kColumns + 1));
  if (length <= kColumns && column + length - 1 > kColumns) newLine();
  writeRun(text);
}

void TextScreen::writeChar(unsigned char byte) {
  writeRun(std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void TextScreen::newLine() {
  carryOutPendingLineEnd();
  endLine();
}

void TextScreen::tabTo(int column) {
  carryOutPendingLineEnd();
  const int target = (column >= 1 && column <= 256) ? (column - 1) % kColumns + 1 : 1;
  if (target <= screen_.cursorColumn) newLine();
  writeBlanks(target - screen_.cursorColumn);
}

void TextScreen::nextZone() {
  carryOutPendingLineEnd();
  const int column = screen_.cursorColumn;
  for (int start : kZoneStarts) {
    if (start > column) {
      writeBlanks(start - column);
      return;
    }
  }
  newLine();
}

void TextScreen::scrollUp() {
  auto rowStart = [this](int row) { return screen_.cells.begin() + (row - 1) * kColumns; };
  std::copy(rowStart(2), rowStart(kLastPrintingRow + 1), rowStart(1));
  std::fill(rowStart(kLastPrintingRow), rowStart(kLastPrintingRow + 1), Cell{});
  screen_.cursorRow = kLastPrintingRow;
  screen_.cursorColumn = 1;
}

void setColours(ScreenState& screen, int foreground, int background) {
  screen.textColour = foreground & 15;
  screen.palette = kDefaultPalette;
  screen.palette[0] = static_cast<SixBitColour>(background & 63);
  screen.borderColour = 0x00;
}

void invertCursorCell(ScreenState& screen) {
  if (screen.lineEndPending()) return;  // no cell stands at the cursor until the scroll
  Cell& cell = screen.at(screen.cursorRow, screen.cursorColumn);
  cell.colour = static_cast<std::uint8_t>(15 - cell.colour);
  cell.background = static_cast<std::uint8_t>(15 - cell.background);
}

}  // namespace console
