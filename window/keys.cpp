// SPDX-License-Identifier: MIT
#include "window/keys.h"

#include <SDL2/SDL_keycode.h>

#include "console/code_page_437.h"
#include "console/pc_keys.h"

namespace window {

namespace {

using console::KeyPress;
using console::pc_keys::Modifiers;
using console::pc_keys::NamedKey;

// Turns SDL key-down events and text input into console key presses. keyDownAction tries the break
// keys, Enter, Tab, Backspace and Escape first, then namedKeyOf, and last characters held with Alt
// or Ctrl. A character typed with neither comes through textKeys instead, so one keystroke is not
// delivered twice.
Modifiers modifiersOf(Uint16 modifiers) {
  // Alt does not count while KMOD_MODE (AltGr) is on, so a character typed with AltGr is left to
  // text input and not taken for an Alt key.
  return Modifiers{.shift = (modifiers & KMOD_SHIFT) != 0,
                   .alt = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0,
                   .ctrl = (modifiers & KMOD_CTRL) != 0};
}

// The named key of an SDL key; the keypad's keys count as their cursor keys while Num Lock is
// off (with it on they type their digits as text).
std::optional<NamedKey> namedKeyOf(SDL_Keycode key, bool numLock) {
  switch (key) {
    case SDLK_HOME:
      return NamedKey::Home;
    case SDLK_UP:
      return NamedKey::Up;
    case SDLK_PAGEUP:
      return NamedKey::PageUp;
    case SDLK_LEFT:
      return NamedKey::Left;
    case SDLK_RIGHT:
      return NamedKey::Right;
    case SDLK_END:
      return NamedKey::End;
    case SDLK_DOWN:
      return NamedKey::Down;
    case SDLK_PAGEDOWN:
      return NamedKey::PageDown;
    case SDLK_INSERT:
      return NamedKey::Insert;
    case SDLK_DELETE:
      return NamedKey::Delete;
    default:
      break;
  }
  // SDL numbers F1 to F12 consecutively, so the difference gives the key's number: F3 is 2 past F1
  // and becomes 3.
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return console::pc_keys::functionKey(static_cast<int>(key - SDLK_F1) + 1);
  }
  if (numLock) return std::nullopt;
  switch (key) {
    case SDLK_KP_7:
      return NamedKey::Home;
    case SDLK_KP_8:
      return NamedKey::Up;
    case SDLK_KP_9:
      return NamedKey::PageUp;
    case SDLK_KP_4:
      return NamedKey::Left;
    case SDLK_KP_6:
      return NamedKey::Right;
    case SDLK_KP_1:
      return NamedKey::End;
    case SDLK_KP_2:
      return NamedKey::Down;
    case SDLK_KP_3:
      return NamedKey::PageDown;
    case SDLK_KP_0:
      return NamedKey::Insert;
    case SDLK_KP_PERIOD:
      return NamedKey::Delete;
    default:
      return std::nullopt;
  }
}

KeyAction key(KeyPress press) {
  return KeyAction{KeyAction::Kind::Key, press};
}

}  // namespace

std::optional<KeyAction> keyDownAction(SDL_Keycode sdlKey, Uint16 modifiers) {
  namespace pc = console::pc_keys;
  const Modifiers mods = modifiersOf(modifiers);
  switch (sdlKey) {
    case SDLK_PAUSE:
    case SDLK_SCROLLLOCK:
      if (pc::breaksWith(mods)) return KeyAction{KeyAction::Kind::Break, {}};
      return std::nullopt;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return key(pc::enterKey(mods));
    case SDLK_TAB:
      return key(pc::tabKey(mods));
    case SDLK_BACKSPACE:
      return key(pc::backspaceKey(mods));
    case SDLK_ESCAPE:
      return key(pc::escapeKey(mods));
    default:
      break;
  }
  if (const std::optional<NamedKey> named = namedKeyOf(sdlKey, (modifiers & KMOD_NUM) != 0)) {
    return key(pc::namedKey(*named, mods));
  }
  // A character key: its symbol is the character it types without Shift.
  const bool characterKey = sdlKey >= ' ' && sdlKey < 127;
  // SDL gives a printable ASCII key its character as key code. Other keys stop here, even with Alt
  // or Ctrl held.
  if (!characterKey) return std::nullopt;
  const auto character = static_cast<char32_t>(sdlKey);
  // Alt is tested before Ctrl and returns either way, so with both held the Alt code counts, and
  // an Alt key without a code gives nothing.
  if (mods.alt) {
    if (const std::optional<KeyPress> press = pc::altCharacter(character)) return key(*press);
    return std::nullopt;
  }
  if (mods.ctrl) {
    const std::optional<std::uint8_t> byte = pc::ctrlCharacterByte(character);
    if (!byte) return std::nullopt;
    // The break byte becomes a Break action, which the platform passes to pressBreak and not to
    // pressKey.
    if (*byte == pc::kBreakByte) return KeyAction{KeyAction::Kind::Break, {}};
    return key(pc::controlByteKey(*byte));
  }
  return std::nullopt;
}

std::vector<KeyPress> textKeys(std::string_view utf8) {
  std::vector<KeyPress> keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length, and the mask below keeps its payload bits. For é
    // (C3 A9) the length is 2, C3 & 1F is 3, and 3 << 6 | 29 gives E9.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    // The bound on i + k keeps a sequence cut off at the end of the text from being read past it.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    i += length;
    if (const std::optional<std::uint8_t> byte = console::codePage437Byte(c)) {
      keys.push_back(KeyPress::character(*byte));
    }
  }
  return keys;
}

}  // namespace window
