#pragma once
// The text screen and its printing rules: the cursor, the wrap, the pending line end on
// row 24, scrolling of rows 1-24, tabs, print zones and free-format numbers.
//
// An output run is what one call writes: all bytes of one printText or printNumber, the
// blanks of one tabTo or nextZone, the line end of one newLine, the byte of one writeChar.

#include <string>
#include <string_view>

#include "console/arithmetic.h"
#include "console/console.h"

namespace console {

inline constexpr int kTextMode = 9;  // the 640 x 350, 16-colour mode with 80 x 25 cells

// Mode 9 only; a display that cannot show it stops the program with error 5 at position 12.
void selectScreenMode(Console& console, int mode);
void setColors(Console& console, int foreground, int background);
void clearScreen(Console& console);
void printText(Console& console, std::string_view text);
// One byte as an output run of its own.
void writeChar(Console& console, unsigned char byte);
void newLine(Console& console);
void tabTo(Console& console, int column);
void nextZone(Console& console);
void printNumber(Console& console, Single value);
// `count` copies of the first byte of `source`; a negative count or an empty source: error 5.
std::string fillString(Console& console, int count, std::string_view source);
// Rows 2-24 move up one row, row 24 is blanked, row 25 stays; cursor to row 24, column 1.
void scrollUp(Console& console);

// Shows the cell at the cursor inverted (each pixel colour c becomes 15 - c) or undoes it.
void invertCursorCell(Console& console);

}  // namespace console
