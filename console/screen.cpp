#include "console/screen.h"

#include <cmath>

#include "console/keyboard.h"
#include "console/number_format.h"
#include "console/runtime_errors.h"

namespace console {

namespace {

constexpr unsigned char kBell = 7;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kHome = 11;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kCursorRight = 28;
constexpr unsigned char kCursorLeft = 29;
constexpr unsigned char kCursorUp = 30;
constexpr unsigned char kCursorDown = 31;

// Print zones start in these columns.
constexpr int kZoneStarts[] = {15, 29, 43, 57};

void carryOutPendingLineEnd(Console& console) {
  if (console.screen.lineEndPending()) scrollUp(console);
}

// The cursor has passed column 80. On row 24 the scroll waits for the next output run when
// the character just written ended its run.
void wrap(Console& console, bool moreOfRunFollows) {
  ScreenState& screen = console.screen;
  screen.cursorColumn = 1;
  if (screen.cursorRow < kLastPrintingRow) {
    ++screen.cursorRow;
  } else if (moreOfRunFollows) {
    scrollUp(console);
  } else {
    screen.cursorColumn = 0;
  }
}

void drawGlyph(Console& console, unsigned char byte, bool moreOfRunFollows) {
  ScreenState& screen = console.screen;
  screen.at(screen.cursorRow, screen.cursorColumn) =
      Cell{byte, static_cast<std::uint8_t>(screen.textColor), 0};
  if (++screen.cursorColumn > kColumns) wrap(console, moreOfRunFollows);
}

// The line end of newLine, once a pending one has been carried out.
void endLine(Console& console) {
  ScreenState& screen = console.screen;
  screen.cursorColumn = 1;
  if (screen.cursorRow < kLastPrintingRow) {
    ++screen.cursorRow;
  } else {
    scrollUp(console);
  }
}

// The cursor movements of the control codes 28-31. An output run has carried out a pending
// line end before any of them.
void cursorRight(Console& console) {
  ScreenState& screen = console.screen;
  if (screen.cursorColumn < kColumns) {
    ++screen.cursorColumn;
  } else if (screen.cursorRow < kLastPrintingRow) {
    screen.cursorColumn = 1;
    ++screen.cursorRow;
  }
}

void cursorLeft(Console& console) {
  ScreenState& screen = console.screen;
  if (screen.cursorColumn > 1) {
    --screen.cursorColumn;
  } else if (screen.cursorRow > 1) {
    screen.cursorColumn = kColumns;
    --screen.cursorRow;
  }
}

void cursorUp(Console& console) {
  if (console.screen.cursorRow > 1) --console.screen.cursorRow;
}

void cursorDown(Console& console) {
  if (console.screen.cursorRow < kLastPrintingRow) ++console.screen.cursorRow;
}

// One byte of an output run: a control code acts, every other byte is drawn.
void writeByte(Console& console, unsigned char byte, bool moreOfRunFollows) {
  ScreenState& screen = console.screen;
  switch (byte) {
    case kBell:
      console.platform.beep();
      break;
    case kTab: {
      // As many blanks as reach the next column c with c - 1 a multiple of 8.
      const int column = screen.cursorColumn;
      const int blanks = 8 - (column - 1) % 8;
      for (int i = 0; i < blanks; ++i) drawGlyph(console, ' ', moreOfRunFollows || i + 1 < blanks);
      break;
    }
    case kLineFeed:
    case kCarriageReturn:
      endLine(console);
      break;
    case kHome:
      screen.cursorRow = 1;
      screen.cursorColumn = 1;
      break;
    case kFormFeed:
      clearScreen(console);
      break;
    case kCursorRight:
      cursorRight(console);
      break;
    case kCursorLeft:
      cursorLeft(console);
      break;
    case kCursorUp:
      cursorUp(console);
      break;
    case kCursorDown:
      cursorDown(console);
      break;
    default:
      drawGlyph(console, byte, moreOfRunFollows);
  }
}

void writeRun(Console& console, std::string_view bytes) {
  carryOutPendingLineEnd(console);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    writeByte(console, static_cast<unsigned char>(bytes[i]), i + 1 < bytes.size());
  }
}

void writeBlanks(Console& console, int count) {
  writeRun(console, std::string(static_cast<std::size_t>(count), ' '));
}

}  // namespace

void selectScreenMode(Console& console, int mode) {
  if (mode != kTextMode || !console.platform.canShowTextMode()) {
    stopWithError(console, ErrorNumber::InvalidArgument, kScreenModePosition);
  }
  ScreenState& screen = console.screen;
  if (!console.inTextMode) {
    console.platform.enterTextMode();
    console.inTextMode = true;
    screen.cells.fill(Cell{});
    screen.palette = kDefaultPalette;
    screen.borderColor = 0x00;
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
  }
  screen.textColor = 15;
}

void setColors(Console& console, int foreground, int background) {
  ScreenState& screen = console.screen;
  screen.textColor = foreground & 15;
  screen.palette = kDefaultPalette;
  screen.palette[0] = static_cast<SixBitColor>(background & 63);
  screen.borderColor = 0x00;
}

void clearScreen(Console& console) {
  console.platform.beforeClear(console.screen);
  console.screen.cells.fill(Cell{});
  console.screen.cursorRow = 1;
  console.screen.cursorColumn = 1;
}

void printText(Console& console, std::string_view text) {
  actOnBreakRequest(console);
  if (text.empty()) return;
  // A text that does not fit on the rest of the row starts on the next one, unless it is too
  // long for any row. A pending line end counts as column 1.
  const int column = console.screen.lineEndPending() ? 1 : console.screen.cursorColumn;
  const auto length = static_cast<int>(std::min<std::size_t>(text.size(), kColumns + 1));
  if (length <= kColumns && column + length - 1 > kColumns) newLine(console);
  writeRun(console, text);
}

void writeChar(Console& console, unsigned char byte) {
  writeRun(console, std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

void newLine(Console& console) {
  carryOutPendingLineEnd(console);
  endLine(console);
}

void tabTo(Console& console, int column) {
  carryOutPendingLineEnd(console);
  const int target = (column >= 1 && column <= 256) ? (column - 1) % kColumns + 1 : 1;
  if (target <= console.screen.cursorColumn) newLine(console);
  writeBlanks(console, target - console.screen.cursorColumn);
}

void nextZone(Console& console) {
  carryOutPendingLineEnd(console);
  const int column = console.screen.cursorColumn;
  for (int start : kZoneStarts) {
    if (start > column) {
      writeBlanks(console, start - column);
      return;
    }
  }
  newLine(console);
}

void printNumber(Console& console, Single value) {
  actOnBreakRequest(console);
  if (!std::isfinite(value.value())) {
    stopWithError(console, ErrorNumber::Overflow, kConsoleArgumentPosition);
  }
  printText(console, formatNumber(value.value()));
}

std::string fillString(Console& console, int count, std::string_view source) {
  if (count < 0 || source.empty()) {
    stopWithError(console, ErrorNumber::InvalidArgument, kConsoleArgumentPosition);
  }
  return std::string(static_cast<std::size_t>(count), source.front());
}

void scrollUp(Console& console) {
  ScreenState& screen = console.screen;
  auto rowStart = [&screen](int row) { return screen.cells.begin() + (row - 1) * kColumns; };
  std::copy(rowStart(2), rowStart(kLastPrintingRow + 1), rowStart(1));
  std::fill(rowStart(kLastPrintingRow), rowStart(kLastPrintingRow + 1), Cell{});
  screen.cursorRow = kLastPrintingRow;
  screen.cursorColumn = 1;
}

void invertCursorCell(Console& console) {
  ScreenState& screen = console.screen;
  if (screen.lineEndPending()) return;  // no cell stands at the cursor until the scroll
  Cell& cell = screen.at(screen.cursorRow, screen.cursorColumn);
  cell.color = static_cast<std::uint8_t>(15 - cell.color);
  cell.background = static_cast<std::uint8_t>(15 - cell.background);
}

}  // namespace console
