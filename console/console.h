// SPDX-License-Identifier: MIT
#pragma once
// The one console of the program: the screen, the keyboard, the numeric model and the
// display state noted at start, over the platform that shows and reads them; its start, its
// run-time error report and its end, to which its arithmetic and its printing hand over.

#include <string>

#include "console/keyboard.h"
#include "console/platform.h"
#include "console/printing.h"
#include "console/screen_state.h"
#include "numeric/arithmetic.h"

namespace console {

struct Console {
  explicit Console(Platform& platform);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Platform& platform;
  ScreenState screen;
  Keyboard keyboard;
  numeric::Arithmetic arithmetic;   // its check points end the program with the error report
  PrintingOutside printingOutside;  // the platform's bell and page end, the break check
  bool inTextMode = false;          // the program's 80 x 25 picture is on the display
  bool startedInTextMode = false;   // noted at start, for the end
};

// The check of selectScreenMode at the start of the dialogue.
inline constexpr numeric::ProgramPosition kScreenModePosition = 12;
// The console's argument checks (fillString, printUsing, printNumber), which the
// application's fixed texts and stored values never fail, report this position.
inline constexpr numeric::ProgramPosition kConsoleArgumentPosition = 0;

// Thrown by endProgram once the display of the start is back; the caller of the program
// catches it and exits. Nothing else may catch it.
struct ProgramEnd {
  int exitStatus = 0;
  std::string errorReport;  // "Error 11  at pgm-ctr: 784" after a run-time error, else empty
};

// Start-up: notes the display of the start, resets the palette, starts watching for the
// break key and sets up the arithmetic.
void startProgram(Console& console);

// Looks at the pending error; reports it and ends the program when there is one.
void checkArithmetic(Console& console, numeric::ProgramPosition position);

// "Error 11  at pgm-ctr: 1164 " in colour 15 on a new line, then the end.
[[noreturn]] void stopWithError(Console& console, numeric::ErrorNumber error,
                                numeric::ProgramPosition position);

// The end: palette back to its defaults, the display of the start back, break key no longer
// watched, exit status 0.
[[noreturn]] void endProgram(Console& console);

// The report row as printed: "Error 11  at pgm-ctr: 1164 " (27 characters).
std::string errorReportText(numeric::ErrorNumber error, numeric::ProgramPosition position);

// Acts on the break request: clears it, discards the type-ahead and ends the program as its
// normal end does. Returns only when no break is pending (or no key can ever come).
void actOnBreakRequest(Console& console);

}  // namespace console
