// SPDX-License-Identifier: MIT
#include "console/screen.h"

#include <cmath>

#include "console/console.h"
#include "console/printing.h"
#include "numeric/number_format.h"

namespace console {

namespace {

// Forwards output calls to the printing rules, after the checks that need the whole console. Each
// call builds a fresh TextScreen holding only references, so the cursor and a pending line end
// live on in console.screen between calls. A failed check goes to stopWithError, which does not
// return, so the code below it can rely on valid arguments.
TextScreen textOf(Console& console) {
  return TextScreen(console.screen, console.printingOutside);
}

}  // namespace

void selectScreenMode(Console& console, int mode) {
  if (mode != kTextMode || !console.platform.canShowTextMode()) {
    stopWithError(console, numeric::ErrorNumber::InvalidArgument, kScreenModePosition);
  }
  ScreenState& screen = console.screen;
  // A repeated call keeps picture, cursor and palette; only the text colour goes back to 15.
  if (!console.inTextMode) {
    console.platform.enterTextMode();
    console.inTextMode = true;
    screen.cells.fill(Cell{});
    screen.palette = kDefaultPalette;
    screen.borderColour = 0x00;
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
  }
  screen.textColour = 15;
}

void setColours(Console& console, int foreground, int background) {
  setColours(console.screen, foreground, background);
}

void clearScreen(Console& console) {
  textOf(console).clear();
}

void printText(Console& console, std::string_view text) {
  textOf(console).print(text);
}

void writeChar(Console& console, unsigned char byte) {
  textOf(console).writeChar(byte);
}

void newLine(Console& console) {
  textOf(console).newLine();
}

void tabTo(Console& console, int column) {
  textOf(console).tabTo(column);
}

void nextZone(Console& console) {
  textOf(console).nextZone();
}

void printNumber(Console& console, numeric::Single value) {
  // Done here as well as in printText, so that a pending break comes before error 6.
  actOnBreakRequest(console);
  if (!std::isfinite(value.value())) {
    stopWithError(console, numeric::ErrorNumber::Overflow, kConsoleArgumentPosition);
  }
  printText(console, numeric::formatNumber(value.value()));
}

void printUsing(Console& console, std::string_view templateText,
                std::initializer_list<numeric::Single> values) {
  if (templateText.size() >= 256) {
    stopWithError(console, numeric::ErrorNumber::InvalidArgument, kConsoleArgumentPosition);
  }
  numeric::UsingTemplate state{std::string(templateText)};
  // Each piece is a print of its own, so the fit on the row is judged piece by piece.
  for (const numeric::Single value : values)
    printText(console, numeric::formatUsingItem(state, value.value()));
}

std::string fillString(Console& console, int count, std::string_view source) {
  // A negative count would turn into a huge size in the cast below, and front() needs a byte;
  // count 0 gives an empty string.
  if (count < 0 || source.empty()) {
    stopWithError(console, numeric::ErrorNumber::InvalidArgument, kConsoleArgumentPosition);
  }
  return std::string(static_cast<std::size_t>(count), source.front());
}

void invertCursorCell(Console& console) {
  invertCursorCell(console.screen);
}

}  // namespace console
