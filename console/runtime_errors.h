// SPDX-License-Identifier: MIT
#pragma once
// Run-time errors, the check points and the end of the program.

#include <string>

#include "numeric/arithmetic.h"

namespace console {

struct Console;

// The check of selectScreenMode at the start of the dialogue.
inline constexpr numeric::ProgramPosition kScreenModePosition = 12;
// The console's argument checks (fillString, printUsing, printNumber), which the
// application's fixed texts and stored values never fail, report this position.
inline constexpr numeric::ProgramPosition kConsoleArgumentPosition = 0;

// Thrown by endProgram once the display of the start is back; `main` catches it and exits.
// Nothing else may catch it.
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

}  // namespace console
