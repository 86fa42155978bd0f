// SPDX-License-Identifier: MIT
#include "terminal/key_mapper.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "console/code_page_437.h"
#include "console/pc_keys.h"

namespace terminal {

using console::KeyPress;
using console::KeySink;

namespace {

namespace pc = console::pc_keys;
using Named = pc::NamedKey;
using pc::Modifiers;
using pc::namedKey;

// The bytes and Unicode codes by which terminals send the keys that have a control code.
constexpr char32_t kEscapeCode = 0x1B;
constexpr char32_t kEnterCode = 0x0D;
constexpr char32_t kTabCode = 0x09;
constexpr char32_t kBackspaceCode = 0x08;
constexpr char32_t kDeleteCode = 0x7F;  // most terminals' Backspace

// The modifier parameter of a sequence: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ others not used).
Modifiers modifiersOfParameter(int parameter) {
  const int bits = parameter > 0 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// What one ASCII byte typed on its own means, control bytes included.
void pressByte(unsigned char b, KeySink& sink) {
  if (b == pc::kBreakByte) {
    sink.pressBreak();  // Ctrl-\ stands for Ctrl-Break
  } else if (b == kDeleteCode) {
    sink.pressKey(pc::backspaceKey({}));
  } else {
    sink.pressKey(b < 32 ? pc::controlByteKey(b) : KeyPress::character(b));
  }
}

// A character typed on its own: ASCII as its byte, the rest in code page 437 where it has
// a byte there.
void pressCharacter(char32_t c, KeySink& sink) {
  if (c < 0x80) {
    pressByte(static_cast<unsigned char>(c), sink);
  } else if (auto byte = console::codePage437Byte(c)) {
    sink.pressKey(KeyPress::character(*byte));
  }
}

// Ctrl with a character key: the control codes, NUL as an extended code, Ctrl-\ as the break.
void pressCtrlCharacter(char32_t c, KeySink& sink) {
  if (auto byte = pc::ctrlCharacterByte(c)) pressByte(*byte, sink);
}

// kitty's codes of the keys with no Unicode character, as far as a PC has them.
constexpr char32_t kKittyScrollLock = 57359;
constexpr char32_t kKittyPause = 57362;
constexpr char32_t kKittyKeypadFirst = 57399;  // KP_0 .. KP_9, then the operators
constexpr char32_t kKittyKeypadLast = 57426;
constexpr char32_t kKittyPrivateFirst = 57344;
constexpr char32_t kPrivateUseLast = 0xF8FF;
// kitty's keypad codes from KP_0 on: the characters, then (from kKittyKeypadNamedFirst) the
// keys of the keypad with Num Lock off.
constexpr std::array<char32_t, 17> kKittyKeypadCharacters = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '/', '*', '-', '+', kEnterCode, '='};
constexpr std::size_t kKittyKeypadNamedFirst = 18;
constexpr std::array<Named, 10> kKittyKeypadNamed = {
    Named::Left,     Named::Right, Named::Up,  Named::Down,   Named::PageUp,
    Named::PageDown, Named::Home,  Named::End, Named::Insert, Named::Delete};

// A key reported by its Unicode code (kitty's CSI code ; modifiers u, and xterm's
// CSI 27 ; modifiers ; code ~), with its modifiers.
void pressCodedKey(char32_t code, Modifiers mods, KeySink& sink) {
  switch (code) {
    case kEscapeCode:
      sink.pressKey(pc::escapeKey(mods));
      return;
    case kEnterCode:
      sink.pressKey(pc::enterKey(mods));
      return;
    case kTabCode:
      sink.pressKey(pc::tabKey(mods));
      return;
    case kBackspaceCode:
    case kDeleteCode:
      sink.pressKey(pc::backspaceKey(mods));
      return;
    case kKittyPause:
    case kKittyScrollLock:
      if (pc::breaksWith(mods)) sink.pressBreak();
      return;
    default:
      break;
  }
  if (code >= kKittyKeypadFirst && code <= kKittyKeypadLast) {
    const std::size_t index = code - kKittyKeypadFirst;
    if (index < kKittyKeypadCharacters.size()) {
      pressCodedKey(kKittyKeypadCharacters[index], mods, sink);
    } else if (index >= kKittyKeypadNamedFirst &&
               index - kKittyKeypadNamedFirst < kKittyKeypadNamed.size()) {
      sink.pressKey(namedKey(kKittyKeypadNamed[index - kKittyKeypadNamedFirst], mods));
    }
    return;
  }
  if (code >= kKittyPrivateFirst && code < kPrivateUseLast) return;  // other functional keys
  if (mods.alt) {
    if (auto key = pc::altCharacter(code)) sink.pressKey(*key);
    return;
  }
  if (mods.ctrl) {
    pressCtrlCharacter(code, sink);
    return;
  }
  pressCharacter(code, sink);
}

// The numeric parameters of a sequence, "1;5" → {1, 5}; an empty one is 0. Sub-parameters
// after ':' are ignored.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> result{0};
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      result.push_back(0);
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      int& value = result.back();
      value = std::min(value * 10 + (c - '0'), 1'000'000);
    }
  }
  return result;
}

int parameterOr(const std::vector<int>& p, std::size_t index, int fallback) {
  return index < p.size() && p[index] != 0 ? p[index] : fallback;
}

// CSI n ~ with the codes of xterm, VTE, kitty, rxvt and the Linux console.
std::optional<Named> tildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return Named::Home;
    case 2:
      return Named::Insert;
    case 3:
      return Named::Delete;
    case 4:
    case 8:
      return Named::End;
    case 5:
      return Named::PageUp;
    case 6:
      return Named::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return pc::functionKey(code - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return pc::functionKey(code - 11);
    case 23:
    case 24:
      return pc::functionKey(code - 12);
    default:
      return std::nullopt;
  }
}

// The final letter of CSI or SS3 for the cursor keys, Home, End and F1-F4.
std::optional<Named> letterKey(char final) {
  switch (final) {
    case 'A':
      return Named::Up;
    case 'B':
      return Named::Down;
    case 'C':
      return Named::Right;
    case 'D':
      return Named::Left;
    case 'H':
      return Named::Home;
    case 'F':
      return Named::End;
    case 'P':
      return Named::F1;
    case 'Q':
      return pc::functionKey(2);
    case 'R':
      return pc::functionKey(3);
    case 'S':
      return pc::functionKey(4);
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case finals for the cursor keys with Shift (CSI) or Ctrl (SS3).
std::optional<Named> rxvtArrow(char final) {
  switch (final) {
    case 'a':
      return Named::Up;
    case 'b':
      return Named::Down;
    case 'c':
      return Named::Right;
    case 'd':
      return Named::Left;
    default:
      return std::nullopt;
  }
}

// xterm's CSI 27 ; modifiers ; code ~ (modifyOtherKeys).
constexpr int kModifyOtherKeys = 27;

void pressCsi(std::string_view params, char final, KeySink& sink) {
  // Private parameter strings (answers to queries, which the program never asks) are no keys.
  if (!params.empty() && params.front() >= '<' && params.front() <= '?') return;
  const std::vector<int> p = parameters(params);
  const Modifiers mods = modifiersOfParameter(parameterOr(p, 1, 1));
  if (auto key = letterKey(final)) {
    sink.pressKey(namedKey(*key, mods));
    return;
  }
  if (auto key = rxvtArrow(final)) {
    sink.pressKey(namedKey(*key, {}));
    return;
  }
  switch (final) {
    case '~':
    case '^':
    case '@': {
      if (p[0] == kModifyOtherKeys && final == '~') {
        pressCodedKey(static_cast<char32_t>(parameterOr(p, 2, 0)), mods, sink);
        return;
      }
      // rxvt says Ctrl by the final ^ and Ctrl+Shift by @ (its Shift final $ is an
      // intermediate byte of ECMA-48 and cannot be told from one).
      const Modifiers withFinal = final == '^'   ? Modifiers{false, false, true}
                                  : final == '@' ? Modifiers{true, false, true}
                                                 : mods;
      if (auto key = tildeKey(p[0])) sink.pressKey(namedKey(*key, withFinal));
      return;
    }
    case 'u':
      pressCodedKey(static_cast<char32_t>(p[0]), mods, sink);
      return;
    case 'Z':
      sink.pressKey(pc::tabKey({.shift = true}));
      return;
    default:
      return;  // keypad 5, focus reports and everything unknown: no key
  }
}

void pressSs3(std::string_view params, char final, KeySink& sink) {
  // Old xterms put the modifier straight after SS3 ("ESC O 5 P"), newer ones as "1;5".
  const std::vector<int> p = parameters(params);
  const int modifier = p.size() > 1 ? parameterOr(p, 1, 1) : parameterOr(p, 0, 1);
  const Modifiers mods = modifiersOfParameter(modifier);
  if (auto key = letterKey(final)) {
    sink.pressKey(namedKey(*key, mods));
  } else if (auto arrow = rxvtArrow(final)) {
    sink.pressKey(namedKey(*arrow, Modifiers{false, false, true}));
  } else if (final == 'M') {
    sink.pressKey(pc::enterKey({}));  // keypad Enter
  } else if (final >= 'j' && final <= 'y') {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    sink.pressKey(KeyPress::character(static_cast<std::uint8_t>(kKeypad[final - 'j'])));
  } else if (final == 'X') {
    sink.pressKey(KeyPress::character('='));
  }
}

// Esc before a byte: Alt with that key; Esc and then a control key that has no Alt code are
// those two keys; Alt with any other key the PC has no code for is dropped, not typed.
void pressEscapeThen(char32_t byte, KeySink& sink) {
  if (auto key = pc::altCharacter(byte)) {
    sink.pressKey(*key);
  } else if (byte < 32) {
    sink.pressKey(pc::escapeKey({}));
    pressByte(static_cast<unsigned char>(byte), sink);
  }
}

}  // namespace

void mapToken(const KeyToken& token, KeySink& sink) {
  switch (token.kind) {
    case KeyToken::Kind::Character:
      pressCharacter(token.character, sink);
      return;
    case KeyToken::Kind::Escape:
      sink.pressKey(pc::escapeKey({}));
      return;
    case KeyToken::Kind::EscapeThen:
      pressEscapeThen(token.character, sink);
      return;
    case KeyToken::Kind::Csi:
      pressCsi(token.parameters, token.final, sink);
      return;
    case KeyToken::Kind::Ss3:
      pressSs3(token.parameters, token.final, sink);
      return;
    case KeyToken::Kind::LinuxFunction:
      sink.pressKey(namedKey(pc::functionKey(token.final - 'A' + 1), {}));
      return;
  }
}

}  // namespace terminal
