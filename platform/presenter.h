#pragma once
// Turns the console's picture into what a terminal is sent: it keeps the frame last sent and
// writes only the cells that changed, as one string of escape sequences and UTF-8 text.

#include <array>
#include <cstdint>
#include <string>

#include "console/screen_state.h"
#include "platform/colors.h"

namespace platform {

// How the characters of code page 437 reach the terminal.
enum class Charset {
  Utf8,   // every byte as its Unicode character
  Ascii,  // for a locale of another character set: lines as - | = +, blocks as #
};

struct TerminalSize {
  int rows = console::kRows;
  int columns = console::kColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

class Presenter {
 public:
  Presenter(ColorDepth depth, Charset charset) : depth_(depth), charset_(charset) {}

  // What brings the terminal from the frame last sent to `screen`; "" when nothing changed.
  // On a terminal smaller than 80 x 25 it is a one-line message instead, sent once.
  std::string frame(const console::ScreenState& screen);
  // The terminal's size, at start and after every change; the next frame repaints it all.
  void resize(TerminalSize size);
  // The terminal no longer shows the last frame (it was handed back and taken again).
  void invalidate() { valid_ = false; }

  // The message shown on a terminal of `size` that is too small.
  static std::string tooSmallMessage(TerminalSize size);
  bool tooSmall() const { return size_.rows < console::kRows || size_.columns < console::kColumns; }

 private:
  // What one cell shows: its character and the colour values of glyph and background.
  struct Shown {
    std::uint8_t code = 0;
    console::SixBitColor glyph = 0;
    console::SixBitColor background = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  void appendGlyph(std::string& out, std::uint8_t code) const;

  ColorDepth depth_;
  Charset charset_;
  TerminalSize size_;
  std::array<Shown, console::kRows * console::kColumns> shown_{};
  // The cells and palette of the last frame sent, to see at a glance that nothing changed
  // (a frame is asked for at every poll of a key wait).
  std::array<console::Cell, console::kRows * console::kColumns> lastCells_{};
  console::Palette lastPalette_{};
  bool valid_ = false;         // `shown_` is what the terminal shows
  bool messageShown_ = false;  // the too-small message is on the terminal
};

}  // namespace platform
