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

// PC extended key codes used by the line editor and the terminal decoder.
namespace extended_key {
inline constexpr std::uint8_t kF1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace extended_key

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
