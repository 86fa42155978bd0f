// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <string>

#include "console/keyboard.h"
#include "console/printing.h"

namespace console {

Console::Console(Platform& platformToUse)
    : platform(platformToUse),
      arithmetic([this](numeric::ErrorNumber error, numeric::ProgramPosition position) {
        stopWithError(*this, error, position);
      }),
      printingOutside{[this] { platform.beep(); },
                      [this](const ScreenState& picture) { platform.beforeClear(picture); },
                      [this] { actOnBreakRequest(*this); }} {}

namespace {

// A whole number as a printed number text: a sign position, the digits, a trailing blank.
std::string numberText(int value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(value < 0 ? -value : value);
  text += ' ';
  return text;
}

[[noreturn]] void endWith(Console& console, ProgramEnd end) {
  ScreenState& screen = console.screen;
  // What was printed last (an error report) is shown before the display goes.
  if (console.inTextMode) console.platform.present(screen);
  screen.palette = kDefaultPalette;
  // The cursor's shape belongs to the platform, which brings it back with the display.
  if (console.inTextMode != console.startedInTextMode) {
    console.platform.leaveTextMode(screen);
    // The display of the start replaces the program's picture.
    screen.cells.fill(Cell{});
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
    console.inTextMode = console.startedInTextMode;
  } else if (console.inTextMode) {
    console.platform.present(screen);  // the last screen stays, in the default colours
  }
  console.platform.stopWatchingBreak();
  throw end;
}

}  // namespace

void startProgram(Console& console) {
  // Nothing is checked before: every piece of state (screen, key queue, entry line) has a
  // fixed size and lives inside the Console, which exists before this is called.
  console.startedInTextMode = console.platform.startsInTextMode();
  console.inTextMode = console.startedInTextMode;
  console.screen.palette = kDefaultPalette;
  console.platform.startWatchingBreak();
  // The extended arithmetic rounds to nearest in its own integer code, whatever the
  // floating-point environment says: there is nothing to set up but the empty slot.
  console.arithmetic.clear();
}

void checkArithmetic(Console& console, numeric::ProgramPosition position) {
  console.arithmetic.check(position);
}

std::string errorReportText(numeric::ErrorNumber error, numeric::ProgramPosition position) {
  return "Error" + numberText(static_cast<int>(error)) + " at pgm-ctr:" + numberText(position);
}

void stopWithError(Console& console, numeric::ErrorNumber error,
                   numeric::ProgramPosition position) {
  // On the program's picture the report is white; on a display that never left its own
  // character mode, light grey.
  console.screen.textColour = console.inTextMode ? 15 : 7;
  TextScreen text(console.screen, console.printingOutside);
  text.newLine();
  text.print("Error");
  text.print(numberText(static_cast<int>(error)));
  text.print(" at pgm-ctr:");
  text.print(numberText(position));
  std::string report = errorReportText(error, position);
  report.pop_back();  // the trailing blank of the position
  // A failure must not look like success: the report also goes to standard error after the
  // display is restored, and the exit status is 1.
  endWith(console, ProgramEnd{1, report});
}

void endProgram(Console& console) {
  endWith(console, ProgramEnd{});
}

void actOnBreakRequest(Console& console) {
  if (!console.keyboard.breakRequested()) return;
  console.keyboard.clearBreak();
  console.keyboard.discardAll();
  endProgram(console);
}

}  // namespace console
