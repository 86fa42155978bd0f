// SPDX-License-Identifier: MIT
#include "tests/support/terminal_model.h"

#include <algorithm>

#include "console/code_page_437.h"

namespace testing_support {

// Plays terminal output into a grid of 80 by 25 cells with a state machine that takes one byte at
// a time. Text passes through the UTF-8 decoder into the cell at the cursor; a CSI sequence is
// gathered up to its final byte and then moves the cursor or changes colours, modes or counters.
// The state lasts between calls, so a character or sequence may be split over two feeds. What the
// model does not understand is noted as stray and reading goes on.
void TerminalModel::feed(std::string_view bytes) {
  for (const char c : bytes) feedByte(static_cast<unsigned char>(c));
}

std::string TerminalModel::row(int r) const {
  std::string text;
  for (int column = 1; column <= 80; ++column) console::appendUtf8(text, at(r, column).character);
  return text;
}

bool TerminalModel::shows(std::string_view text) const {
  // Each row is searched on its own, so a text that runs on into the next row is not found.
  for (int r = 1; r <= 25; ++r) {
    if (row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

int TerminalModel::count(char32_t c) const {
  return static_cast<int>(std::count_if(cells_.begin(), cells_.end(),
                                        [c](const Cell& cell) { return cell.character == c; }));
}

bool TerminalModel::mode(int number, bool atStart) const {
  const auto found = privateModes_.find(number);
  return found == privateModes_.end() ? atStart : found->second;
}

bool TerminalModel::givenBack() const {
  // Pushes are compared with pops because the depth stops at zero: one push and two pops leave a
  // depth of 0, yet the counts 1 and 2 differ. Empty attributes stand for no colour sequence at
  // all or for one without parameters, which is also a reset.
  return !mode(1049, false) && mode(25, true) && mode(7, true) && kittyPushes_ == kittyPops_ &&
         (lastAttributes_ == "0" || lastAttributes_.empty());
}

void TerminalModel::put(char32_t c) {
  cellAt(row_, column_) = Cell{c, glyph_, background_, defaultColours_};
  if (column_ < 80) ++column_;  // autowrap is off: the cursor stays in column 80
}

void TerminalModel::feedByte(unsigned char b) {
  received_ += static_cast<char>(b);
  // Tested before the state, so it works inside a sequence too. The unfinished sequence or
  // character is dropped without being noted as stray.
  if (b == 0x18) {  // CAN ends any sequence
    state_ = State::Text;
    utf8_.reset();
    return;
  }
  switch (state_) {
    case State::Text:
      feedText(b);
      return;
    case State::Escape:
      if (b == '[') {
        state_ = State::Csi;
        sequence_.clear();
      } else {
        stray_.push_back("ESC " + std::to_string(b));
        state_ = State::Text;
      }
      return;
    case State::Csi:
      // Parameter and intermediate bytes are gathered as they come; the first byte from 0x40 to
      // 0x7E ends the sequence and says what it does.
      if (b >= 0x20 && b <= 0x3F) {
        sequence_ += static_cast<char>(b);
      } else if (b >= 0x40 && b <= 0x7E) {
        finishCsi(static_cast<char>(b));
        state_ = State::Text;
      } else {
        stray_.push_back("byte " + std::to_string(b) + " inside CSI " + sequence_);
        state_ = State::Text;
      }
      return;
  }
}

void TerminalModel::feedText(unsigned char b) {
  bool cut = false;
  // When 0xC3 is followed by 'A', cut is set and the step is still Character, so the broken
  // character is noted and the 'A' is handled as usual.
  const Utf8Decoder::Step step = utf8_.feed(b, &cut);
  if (cut) stray_.push_back("cut UTF-8");
  if (step == Utf8Decoder::Step::NeedMore) return;
  if (step == Utf8Decoder::Step::Invalid) {
    stray_.push_back("raw byte " + std::to_string(b));
    return;
  }
  const char32_t c = utf8_.character();
  if (c == 0x1B) {
    state_ = State::Escape;
  } else if (c == 0x07) {
    ++bells_;
  } else if (c == '\r' || c == '\n') {
    stray_.push_back("raw byte " + std::to_string(c));
    if (c == '\r') {
      column_ = 1;
    } else {
      row_ = std::min(row_ + 1, 25);
    }
  } else if (c < 0x20 || c == 0x7F) {
    stray_.push_back("raw byte " + std::to_string(c));
  } else if (c >= 0x80 && c <= 0x9F) {
    stray_.push_back("C1 control " + std::to_string(c));
  } else {
    put(c);
  }
}

void TerminalModel::finishCsi(char final) {
  // Starting with one zero makes a missing parameter read as 0: "" gives {0}, ";7" gives {0, 7}
  // and "5;10" gives {5, 10}. Other bytes are passed over, so "?1049" gives {1049}.
  std::vector<int> p{0};
  for (const char c : sequence_) {
    if (c == ';') {
      p.push_back(0);
    } else if (c >= '0' && c <= '9') {
      p.back() = p.back() * 10 + (c - '0');
    }
  }
  const bool isPrivate = !sequence_.empty() && sequence_.front() == '?';
  if (final == 'C' && !isPrivate) {
    // A missing or zero count means one step. From column 78 a count of 5 stops at 80.
    column_ = std::min(80, column_ + (p[0] == 0 ? 1 : p[0]));
  } else if (final == 'H') {
    row_ = std::clamp(p[0] == 0 ? 1 : p[0], 1, 25);
    column_ = std::clamp(p.size() > 1 && p[1] != 0 ? p[1] : 1, 1, 80);
  } else if (final == 'J' && sequence_ == "2") {
    // Only the cells are cleared; the cursor stays where it is.
    cells_.fill(Cell{U' ', {}, {}, true});
  } else if (final == 'm') {
    lastAttributes_ = sequence_;
    selectGraphicRendition(p);
  } else if ((final == 'h' || final == 'l') && isPrivate) {
    // One sequence may name several modes: "?25;7" with 'l' turns off both 25 and 7.
    for (const int mode : p) privateModes_[mode] = final == 'h';
  } else if (final == 'u' && sequence_.starts_with('>')) {
    ++kittyPushes_;
    ++kittyDepth_;
  } else if (final == 'u' && sequence_.starts_with('<')) {
    ++kittyPops_;
    kittyDepth_ = std::max(0, kittyDepth_ - 1);
  } else {
    stray_.push_back("CSI " + sequence_ + final);
  }
}

// Reset, and the 24-bit colours of glyph (38;2;r;g;b) and background (48;2;r;g;b). The
// 256- and 16-colour forms are taken without their colour; anything else is stray.
void TerminalModel::selectGraphicRendition(const std::vector<int>& p) {
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k] == 0) {
      defaultColours_ = true;
    } else if ((p[k] == 38 || p[k] == 48) && k + 4 < p.size() && p[k + 1] == 2) {
      const console::Rgb rgb{static_cast<std::uint8_t>(p[k + 2]),
                             static_cast<std::uint8_t>(p[k + 3]),
                             static_cast<std::uint8_t>(p[k + 4])};
      (p[k] == 38 ? glyph_ : background_) = rgb;
      defaultColours_ = false;
      k += 4;
    } else if ((p[k] == 38 || p[k] == 48) && k + 2 < p.size() && p[k + 1] == 5) {
      defaultColours_ = false;
      k += 2;
    } else if ((p[k] >= 30 && p[k] <= 37) || (p[k] >= 40 && p[k] <= 47) ||
               (p[k] >= 90 && p[k] <= 97) || (p[k] >= 100 && p[k] <= 107)) {
      defaultColours_ = false;
    } else {
      stray_.push_back("SGR " + std::to_string(p[k]));
    }
  }
}

}  // namespace testing_support
