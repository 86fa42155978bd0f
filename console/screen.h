// SPDX-License-Identifier: MIT
#pragma once
// The console's text output, as the application calls it: the printing rules of
// console/printing.h on the one screen, with the checks a call makes first (the break
// request, the screen mode, the arguments of fillString, printUsing and printNumber).

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "numeric/arithmetic.h"

namespace console {

inline constexpr int kTextMode = 9;  // the 640 x 350, 16-colour mode with 80 x 25 cells

// Mode 9 only; a display that cannot show it stops the program with error 5 at position 12.
void selectScreenMode(Console& console, int mode);
void setColours(Console& console, int foreground, int background);
void clearScreen(Console& console);
void printText(Console& console, std::string_view text);
// One byte as an output run of its own.
void writeChar(Console& console, unsigned char byte);
void newLine(Console& console);
void tabTo(Console& console, int column);
void nextZone(Console& console);
// The free format of formatNumber; a value that is not finite: error 6.
void printNumber(Console& console, numeric::Single value);
// Prints one piece per value (formatUsingItem) through printText. A template of 256 bytes or
// more stops the program with error 5 before anything is printed.
void printUsing(Console& console, std::string_view templateText,
                std::initializer_list<numeric::Single> values);
// `count` copies of the first byte of `source`; a negative count or an empty source: error 5.
std::string fillString(Console& console, int count, std::string_view source);

// Shows the cell at the cursor inverted (each pixel colour c becomes 15 - c) or undoes it.
void invertCursorCell(Console& console);

}  // namespace console
