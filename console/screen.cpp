// SPDX-License-Identifier: MIT
#include "console/screen.h"

#include <cmath>

#include "console/number_format.h"
#include "console/printing.h"
#include "console/runtime_errors.h"

namespace console {

namespace {

TextScreen textOf(Console& console) {
  return TextScreen(console.screen, console.printingOutside);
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

void printNumber(Console& console, Single value) {
  actOnBreakRequest(console);
  if (!std::isfinite(value.value())) {
    stopWithError(console, ErrorNumber::Overflow, kConsoleArgumentPosition);
  }
  printText(console, formatNumber(value.value()));
}

void printUsing(Console& console, std::string_view templateText,
                std::initializer_list<Single> values) {
  if (templateText.size() >= 256) {
    stopWithError(console, ErrorNumber::InvalidArgument, kConsoleArgumentPosition);
  }
  UsingTemplate state{std::string(templateText)};
  for (const Single value : values) printText(console, formatUsingItem(state, value.value()));
}

std::string fillString(Console& console, int count, std::string_view source) {
  if (count < 0 || source.empty()) {
    stopWithError(console, ErrorNumber::InvalidArgument, kConsoleArgumentPosition);
  }
  return std::string(static_cast<std::size_t>(count), source.front());
}

void invertCursorCell(Console& console) {
  invertCursorCell(console.screen);
}

}  // namespace console
