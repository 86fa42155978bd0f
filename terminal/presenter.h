// SPDX-License-Identifier: MIT
#pragma once
// Turns the console's picture into what a terminal is sent: it keeps the frame last sent and
// writes only the cells that changed, as one string of escape sequences and UTF-8 text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_state.h"
#include "terminal/colours.h"
#include "terminal/terminal_size.h"

namespace terminal {

// How the characters of code page 437 reach the terminal.
enum class Charset {
  Utf8,   // every byte as its Unicode character
  Ascii,  // for a locale of another character set: lines as - | = +, blocks as #
};

class Presenter {
 public:
  Presenter(ColourDepth depth, Charset charset) : depth_(depth), charset_(charset) {}

  // What brings the terminal from the frame last sent to `screen`; "" when nothing changed.
  // On a terminal smaller than 80 x 25 it is a one-line message instead, sent once.
  std::string frame(const console::ScreenState& screen);
  // The terminal's size, at start and after every change; the next frame repaints it all.
  void resize(TerminalSize size);
  // The terminal no longer shows the last frame (it was handed back and taken again).
  void invalidate() { valid_ = false; }

  // The rows of the message shown on a terminal of `size` that is too small: the whole
  // sentence where it fits, else "Needs 80x25, has 10x5", wrapped between words. A word or
  // figure is never cut: what does not fit whole is left out, from there to the end.
  static std::vector<std::string> tooSmallMessage(TerminalSize size);
  TerminalSize size() const { return size_; }
  bool tooSmall() const { return size_.rows < console::kRows || size_.columns < console::kColumns; }

 private:
  // What one cell shows: its character and the colour values of glyph and background.
  struct Shown {
    std::uint8_t code = 0;
    console::SixBitColour glyph = 0;
    console::SixBitColour background = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // What the terminal is known to be at between frames; nothing else writes to it.
  struct TerminalState {
    int cursorRow = 1;  // 0: not known
    int cursorColumn = 1;
    int glyphColour = -1;  // the six-bit colours in force; -1: not known
    int backgroundColour = -1;
  };

  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * console::kColumns + (column - 1));
  }
  static Shown shownCell(const console::ScreenState& screen, int row, int column);
  // Whether writing `shown` again, in the colours in force, leaves the terminal as it is.
  bool showsAsInForce(const Shown& shown) const;
  // The shortest way from the terminal's cursor to (row, column).
  void moveCursor(std::string& out, int row, int column);
  void appendCell(std::string& out, const Shown& shown, int column);
  void appendGlyph(std::string& out, std::uint8_t code) const;

  ColourDepth depth_;
  Charset charset_;
  TerminalSize size_;
  std::array<Shown, console::kRows * console::kColumns> shown_{};
  // The cells and palette of the last frame sent, to see at a glance that nothing changed
  // (a frame is asked for at every poll of a key wait).
  std::array<console::Cell, console::kRows * console::kColumns> lastCells_{};
  console::Palette lastPalette_{};
  TerminalState terminal_;
  bool valid_ = false;         // `shown_` is what the terminal shows
  bool messageShown_ = false;  // the too-small message is on the terminal
};

}  // namespace terminal
