// SPDX-License-Identifier: MIT
#include "console/line_input.h"

#include <string>

#include "console/console.h"
#include "console/key_wait.h"
#include "console/keyboard.h"
#include "console/pc_keys.h"
#include "console/screen.h"
#include "numeric/number_parse.h"

namespace console {

namespace {

// Waits for a key press with the cursor shown: a break request ends the program at once, as
// does an input that can never deliver another key. The cursor is taken away first, so that
// the last picture does not keep it.
void awaitKeyWithCursor(Console& console) {
  bool cursorShown = false;
  awaitKeyPress(console, BreakAtWait::EndsAtOnce, [&](bool wanted) {
    if (wanted == cursorShown) return;
    // While a line end is pending the cursor has no cell of its own, so none is shown.
    if (wanted && console.screen.lineEndPending()) return;
    invertCursorCell(console);
    cursorShown = wanted;
  });
}

// Blanks the cell before the cursor and leaves the cursor on it: from column 1 back to
// column 80 of the row above, nothing at row 1, column 1. Each step is an output run of its
// own, so that a pending line end is carried out (the scroll) before the first step left.
void eraseOneCell(Console& console) {
  writeChar(console, kCursorLeftCode);
  writeChar(console, ' ');
  writeChar(console, kCursorLeftCode);
}

}  // namespace

std::string editLine(Console& console) {
  std::string line;
  for (;;) {
    awaitKeyWithCursor(console);
    const KeyPress key = console.keyboard.take();
    const bool isCharacter = key.length == 1;
    if (isCharacter && key.code == pc_keys::kEnter) return line;

    if ((isCharacter && key.code == pc_keys::kBackspace) ||
        (!isCharacter && key.code == pc_keys::kLeft)) {
      if (!line.empty()) {
        line.pop_back();
        eraseOneCell(console);
      }
    } else if (isCharacter && key.code == pc_keys::kEscape) {
      while (!line.empty()) {
        line.pop_back();
        eraseOneCell(console);
      }
    } else if (line.size() < kEntryLineLimit) {
      // A key without a character code adds a character 0; its extended code is dropped.
      const unsigned char byte = isCharacter ? key.code : 0;
      line += static_cast<char>(byte);
      writeChar(console, byte);
    }
  }
}

numeric::Single inputNumber(Console& console, std::string_view prompt) {
  actOnBreakRequest(console);  // as any printed string does
  // Byte by byte: unlike printText, a prompt that does not fit the rest of the row is not
  // moved to the next one.
  for (unsigned char byte : prompt) writeChar(console, byte);
  writeChar(console, '?');
  writeChar(console, ' ');
  const std::string line = editLine(console);
  newLine(console);
  return console.arithmetic.store(numeric::Real::extended(numeric::parseNumber(line)));
}

}  // namespace console
