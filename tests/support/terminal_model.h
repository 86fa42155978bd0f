// SPDX-License-Identifier: MIT
#pragma once
// What a terminal of 80 x 25 makes of the program's output, for the tests and the benchmark:
// the grid of characters with their colours, the modes the program sets, the depth of the
// kitty keyboard stack, the bells, and anything in the output that is no escape sequence or
// text the program should send. The program sends only CSI sequences (cursor position and
// forward, erase, colours, private modes, the kitty keyboard stack), UTF-8 text, BEL for the
// beep and CAN before it leaves. Carriage return and line feed, which a shell or a terminal's
// own echo sends, move the cursor as on a terminal (no scrolling), and are stray all the same:
// the program's own picture holds none.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_state.h"
#include "tests/support/utf8.h"

namespace testing_support {

class TerminalModel {
 public:
  struct Cell {
    char32_t character = U' ';
    console::Rgb glyph{};
    console::Rgb background{};
    bool defaultColours = true;  // no colour set, or reset by SGR 0
  };

  // `before` fills the grid as the screen stood before the program's output.
  TerminalModel() : TerminalModel(Cell{}) {}
  explicit TerminalModel(Cell before) { cells_.fill(before); }

  void feed(std::string_view bytes);

  const Cell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * 80 + (column - 1))];
  }
  // Row 1-25 as UTF-8.
  std::string row(int r) const;
  bool shows(std::string_view text) const;
  int count(char32_t c) const;

  // The private mode `number` as last set (alternate screen 1049, cursor 25, autowrap 7);
  // `atStart` when the output never set it.
  bool mode(int number, bool atStart) const;
  // One stack for both screens; a pop from an empty stack leaves it empty.
  int kittyDepth() const { return kittyDepth_; }

  // Whether the modes the program set are back as a terminal starts: alternate screen off,
  // cursor shown, autowrap on, as many kitty keyboard pops as pushes, attributes reset.
  bool givenBack() const;
  // Raw mode's picture on: alternate screen, cursor hidden, the kitty stack one deep.
  bool taken() const { return mode(1049, false) && !mode(25, true) && kittyDepth() == 1; }

  const std::vector<std::string>& stray() const { return stray_; }
  int bells() const { return bells_; }
  const std::string& received() const { return received_; }

 private:
  enum class State { Text, Escape, Csi };

  Cell& cellAt(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * 80 + (column - 1))];
  }
  void put(char32_t c);
  void feedByte(unsigned char b);
  void feedText(unsigned char b);
  void finishCsi(char final);
  void selectGraphicRendition(const std::vector<int>& p);

  std::array<Cell, 80 * 25> cells_{};
  int row_ = 1;
  int column_ = 1;
  console::Rgb glyph_{};
  console::Rgb background_{};
  bool defaultColours_ = true;
  State state_ = State::Text;
  std::string sequence_;
  Utf8Decoder utf8_;
  std::map<int, bool> privateModes_;
  int kittyPushes_ = 0;
  int kittyPops_ = 0;
  int kittyDepth_ = 0;
  std::string lastAttributes_;
  std::vector<std::string> stray_;
  int bells_ = 0;
  std::string received_;
};

}  // namespace testing_support
