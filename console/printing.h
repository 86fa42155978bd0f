// SPDX-License-Identifier: MIT
#pragma once
// The printing rules of the text screen, on the screen state alone: the cursor, the wrap,
// the pending line end on row 24, scrolling of rows 1-24, the control codes, tabs and print
// zones. What they need from outside the screen comes through PrintingOutside.
//
// An output run is what one call writes: all bytes of one print, the blanks of one tabTo or
// nextZone, the line end of one newLine, the byte of one writeChar. A pending line end is
// carried out (the scroll) when the next output run starts.

#include <functional>
#include <string_view>

#include "console/screen_state.h"

namespace console {

// The control code that moves the cursor one cell left (from column 1 to column 80 of the
// row above), as the line editor's erase does.
inline constexpr unsigned char kCursorLeftCode = 29;

// What the printing rules need from outside the screen.
struct PrintingOutside {
  std::function<void()> bell;                           // the bell code was printed
  std::function<void(const ScreenState&)> beforeClear;  // the picture is about to be cleared
  std::function<void()> checkBreak;                     // every printed string acts first on a
                                                        // pending break request
};

class TextScreen {
 public:
  TextScreen(ScreenState& screen, const PrintingOutside& outside)
      : screen_(screen), outside_(outside) {}

  // Blanks the whole picture; cursor to row 1, column 1.
  void clear();
  // After the break check: a text that does not fit on the rest of the row starts on the next
  // one (unless no row could hold it), then its bytes as one output run.
  void print(std::string_view text);
  // One byte as an output run of its own.
  void writeChar(unsigned char byte);
  void newLine();
  // Blanks up to `column` (1-256, taken modulo 80; anything else is 1), on the next row when
  // the cursor is already there or past it.
  void tabTo(int column);
  // Blanks up to the next print zone (columns 15, 29, 43, 57), or a line end after the last.
  void nextZone();
  // Rows 2-24 move up one row, row 24 is blanked, row 25 stays; cursor to row 24, column 1.
  void scrollUp();

 private:
  void carryOutPendingLineEnd();
  void wrap(bool moreOfRunFollows);
  void drawGlyph(unsigned char byte, bool moreOfRunFollows);
  void endLine();
  void writeByte(unsigned char byte, bool moreOfRunFollows);
  void writeRun(std::string_view bytes);
  void writeBlanks(int count);
  void cursorRight();
  void cursorLeft();
  void cursorUp();
  void cursorDown();

  ScreenState& screen_;
  const PrintingOutside& outside_;
};

// Foreground `foreground & 15`; the palette back to its defaults with entry 0 (the
// background of the whole picture) set to `background & 63`.
void setColours(ScreenState& screen, int foreground, int background);

// Shows the cell at the cursor inverted (each pixel colour c becomes 15 - c) or undoes it.
void invertCursorCell(ScreenState& screen);

}  // namespace console
