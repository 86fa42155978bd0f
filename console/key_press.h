// SPDX-License-Identifier: MIT
#pragma once
// One key press as the keyboard delivers it: a character code, or an extended key code
// (function keys, cursor keys, Alt combinations) that has no character.

#include <cstdint>
#include <string>

namespace console {

struct KeyPress {
  std::uint8_t length = 0;  // 1: `code` is a character code; 2: byte 0 followed by `code`
  std::uint8_t code = 0;

  static constexpr KeyPress character(std::uint8_t c) { return KeyPress{1, c}; }
  static constexpr KeyPress extended(std::uint8_t c) { return KeyPress{2, c}; }

  // The key string: "" never, one byte for a character, "\0" + code for an extended key.
  std::string keyString() const {
    return length == 2 ? std::string{'\0', static_cast<char>(code)}
                       : std::string(1, static_cast<char>(code));
  }
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Where the keyboard side delivers what it has read.
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void pressKey(KeyPress key) = 0;
  // Ctrl-Break: sets the break request; never queued as a key.
  virtual void pressBreak() = 0;
  // No further key can ever arrive (end of a scripted input, a hung-up terminal).
  virtual void endOfInput() = 0;
};

}  // namespace console
