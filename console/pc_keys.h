// SPDX-License-Identifier: MIT
#pragma once
// The PC keyboard's codes: which key press each key gives, plain and with Shift, Ctrl or Alt.
// Every keyboard side (the terminal's decoder, a window's key events) asks this one table, so
// that a key means the same wherever it is typed.

#include <array>
#include <cstdint>
#include <optional>

#include "console/key_press.h"

namespace console::pc_keys {

// The keys that have no character, in the order of the rows of kNamedKeyCodes.
enum class NamedKey : std::uint8_t {
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// F1-F12 by number (1-12).
constexpr NamedKey functionKey(int number) {
  return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 1);
}

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

struct NamedKeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// The extended codes of each named key, plain and with one modifier. Shift with a grey cursor
// key gives the plain code, as on the PC.
inline constexpr std::array<NamedKeyCodes, 22> kNamedKeyCodes = {{
    {71, 71, 119, 151},    // Home
    {72, 72, 141, 152},    // Up
    {73, 73, 132, 153},    // Page Up
    {75, 75, 115, 155},    // Left
    {77, 77, 116, 157},    // Right
    {79, 79, 117, 159},    // End
    {80, 80, 145, 160},    // Down
    {81, 81, 118, 161},    // Page Down
    {82, 82, 146, 162},    // Insert
    {83, 83, 147, 163},    // Delete
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};

constexpr const NamedKeyCodes& codesOf(NamedKey key) {
  return kNamedKeyCodes[static_cast<std::size_t>(key)];
}

// Alt takes precedence over Ctrl and Ctrl over Shift, as the PC keyboard gives them.
constexpr KeyPress namedKey(NamedKey key, Modifiers mods = {}) {
  const NamedKeyCodes& codes = codesOf(key);
  if (mods.alt) return KeyPress::extended(codes.alt);
  if (mods.ctrl) return KeyPress::extended(codes.ctrl);
  if (mods.shift) return KeyPress::extended(codes.shift);
  return KeyPress::extended(codes.plain);
}

// The plain extended codes the line editor tells apart.
inline constexpr std::uint8_t kLeft = codesOf(NamedKey::Left).plain;
inline constexpr std::uint8_t kRight = codesOf(NamedKey::Right).plain;

// The extended codes of the keys that have a character code of their own when typed plain.
inline constexpr std::uint8_t kAltEsc = 1;
inline constexpr std::uint8_t kCtrlAt = 3;  // Ctrl-@ (Ctrl-2, Ctrl-Space): NUL has no character
inline constexpr std::uint8_t kAltBackspace = 14;
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltEnter = 28;
inline constexpr std::uint8_t kCtrlTab = 148;
inline constexpr std::uint8_t kAltTab = 165;

// The character codes of the editing keys.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kCtrlEnter = 10;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kCtrlBackspace = 127;
// Ctrl-\ gives this control byte; the program takes it for Ctrl-Break.
inline constexpr std::uint8_t kBreakByte = 28;

constexpr KeyPress escapeKey(Modifiers mods) {
  return mods.alt ? KeyPress::extended(kAltEsc) : KeyPress::character(kEscape);
}
constexpr KeyPress enterKey(Modifiers mods) {
  return mods.alt ? KeyPress::extended(kAltEnter)
                  : KeyPress::character(mods.ctrl ? kCtrlEnter : kEnter);
}
constexpr KeyPress tabKey(Modifiers mods) {
  return mods.alt     ? KeyPress::extended(kAltTab)
         : mods.ctrl  ? KeyPress::extended(kCtrlTab)
         : mods.shift ? KeyPress::extended(kShiftTab)
                      : KeyPress::character(kTab);
}
constexpr KeyPress backspaceKey(Modifiers mods) {
  return mods.alt ? KeyPress::extended(kAltBackspace)
                  : KeyPress::character(mods.ctrl ? kCtrlBackspace : kBackspace);
}

// Ctrl+Pause (Ctrl+Break) and Ctrl+Scroll Lock break only without Shift and Alt.
constexpr bool breaksWith(Modifiers mods) {
  return mods.ctrl && !mods.shift && !mods.alt;
}

// The key press of a control byte typed on its own (0-31); byte 0 has no character code.
// Byte kBreakByte is the break, never a key: check it first.
constexpr KeyPress controlByteKey(std::uint8_t byte) {
  return byte == 0 ? KeyPress::extended(kCtrlAt) : KeyPress::character(byte);
}

// The control byte of Ctrl with a character key ('a' and 'A' give 1, '\\' gives kBreakByte),
// or nothing when the PC has no control code for it.
constexpr std::optional<std::uint8_t> ctrlCharacterByte(char32_t c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  if (c >= '@' && c <= '_') return static_cast<std::uint8_t>(c - '@');
  switch (c) {
    case ' ':
    case '2':
      return 0;
    case '6':
      return 30;
    case '-':
      return 31;
    default:
      return std::nullopt;
  }
}

// Scan codes of the letters a-z, the extended codes of Alt+letter.
inline constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Alt with a character key, or nothing when the PC has no code for the combination.
constexpr std::optional<KeyPress> altCharacter(char32_t c) {
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c >= 'a' && c <= 'z') return KeyPress::extended(kLetterScanCodes[c - 'a']);
  if (c >= '1' && c <= '9') return KeyPress::extended(static_cast<std::uint8_t>(120 + c - '1'));
  switch (c) {
    case '0':
      return KeyPress::extended(129);
    case '-':
      return KeyPress::extended(130);
    case '=':
      return KeyPress::extended(131);
    case '[':
      return KeyPress::extended(26);
    case ']':
      return KeyPress::extended(27);
    case ';':
      return KeyPress::extended(39);
    case '\'':
      return KeyPress::extended(40);
    case '`':
      return KeyPress::extended(41);
    case '\\':
      return KeyPress::extended(43);
    case ',':
      return KeyPress::extended(51);
    case '.':
      return KeyPress::extended(52);
    case '/':
      return KeyPress::extended(53);
    case ' ':
      return KeyPress::character(' ');
    case kEscape:
      return escapeKey({.alt = true});
    case kEnter:
      return enterKey({.alt = true});
    case kBackspace:
    case kCtrlBackspace:
      return backspaceKey({.alt = true});
    case kTab:
      return tabKey({.alt = true});
    default:
      return std::nullopt;
  }
}

}  // namespace console::pc_keys
