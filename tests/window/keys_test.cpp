// SPDX-License-Identifier: MIT
// A window's key events as key presses of the PC keyboard.

#include "window/keys.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::KeyPress;
using window::KeyAction;

constexpr KeyAction key(KeyPress press) {
  return KeyAction{KeyAction::Kind::Key, press};
}
// A break carries no key of its own, so its press is left value-initialised.
constexpr KeyAction kBreak{KeyAction::Kind::Break, {}};

struct KeyCase {
  std::string name;
  SDL_Keycode sdlKey;
  // SDL's KMOD bits, combined with |. Left and right keys have bits of their own, so the cases use
  // both sides. Lock keys set bits here too: comparing the whole value with the Ctrl bit would
  // miss Ctrl+Pause while Num Lock is on.
  Uint16 modifiers;
  // Empty when the key-down gives no action: either the character follows as text input, or the
  // combination means nothing.
  std::optional<KeyAction> expected;
};

// The extended numbers run in blocks: F1 to F10 are 59 to 68, but F11 is 133, not 69; Shift, Ctrl
// and Alt move F1 to 84, 94 and 104. Ctrl with a letter gives its place in the alphabet, 1 for A
// and 26 for Z. Ctrl-Space is extended 3, which keeps it apart from Ctrl-C, character 3.
TEST(WindowKeys, KeyDownEvents) {
  // A key that types text must give nullopt, as its text input event delivers it; an action as
  // well would enter it twice. Keypad 4 shows the split: with Num Lock it is left to the text,
  // without it is the Left arrow, extended 75.
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, 0, key(KeyPress::character(13))},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, key(KeyPress::character(13))},
      {"Backspace", SDLK_BACKSPACE, 0, key(KeyPress::character(8))},
      {"Tab", SDLK_TAB, 0, key(KeyPress::character(9))},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, key(KeyPress::extended(15))},
      {"Esc", SDLK_ESCAPE, 0, key(KeyPress::character(27))},
      {"F1", SDLK_F1, 0, key(KeyPress::extended(59))},
      {"F10", SDLK_F10, 0, key(KeyPress::extended(68))},
      {"F11", SDLK_F11, 0, key(KeyPress::extended(133))},
      {"F12", SDLK_F12, 0, key(KeyPress::extended(134))},
      {"Shift+F1", SDLK_F1, KMOD_RSHIFT, key(KeyPress::extended(84))},
      {"Ctrl+F1", SDLK_F1, KMOD_LCTRL, key(KeyPress::extended(94))},
      {"Alt+F1", SDLK_F1, KMOD_LALT, key(KeyPress::extended(104))},
      {"Up", SDLK_UP, 0, key(KeyPress::extended(72))},
      {"Left", SDLK_LEFT, 0, key(KeyPress::extended(75))},
      {"Right", SDLK_RIGHT, 0, key(KeyPress::extended(77))},
      {"Down", SDLK_DOWN, 0, key(KeyPress::extended(80))},
      {"Ctrl+Left", SDLK_LEFT, KMOD_RCTRL, key(KeyPress::extended(115))},
      {"Home", SDLK_HOME, 0, key(KeyPress::extended(71))},
      {"End", SDLK_END, 0, key(KeyPress::extended(79))},
      {"Page Up", SDLK_PAGEUP, 0, key(KeyPress::extended(73))},
      {"Page Down", SDLK_PAGEDOWN, 0, key(KeyPress::extended(81))},
      {"Insert", SDLK_INSERT, 0, key(KeyPress::extended(82))},
      {"Delete", SDLK_DELETE, 0, key(KeyPress::extended(83))},
      {"keypad 4 without Num Lock is Left", SDLK_KP_4, 0, key(KeyPress::extended(75))},
      {"keypad 4 with Num Lock types its digit as text", SDLK_KP_4, KMOD_NUM, std::nullopt},
      {"a plain letter comes as text", SDLK_p, 0, std::nullopt},
      {"Shift with a letter comes as text", SDLK_p, KMOD_LSHIFT, std::nullopt},
      {"Ctrl-A", SDLK_a, KMOD_LCTRL, key(KeyPress::character(1))},
      {"Ctrl-Z", SDLK_z, KMOD_RCTRL, key(KeyPress::character(26))},
      {"Ctrl-C is a key", SDLK_c, KMOD_LCTRL, key(KeyPress::character(3))},
      {"Ctrl-Space has no character code", SDLK_SPACE, KMOD_LCTRL, key(KeyPress::extended(3))},
      {"Ctrl-1 gives nothing", SDLK_1, KMOD_LCTRL, std::nullopt},
      {"Alt-X", SDLK_x, KMOD_LALT, key(KeyPress::extended(45))},
      {"Alt-1", SDLK_1, KMOD_RALT, key(KeyPress::extended(120))},
      {"AltGr with a letter comes as text", SDLK_q, KMOD_RALT | KMOD_MODE, std::nullopt},
      {"Ctrl+Pause", SDLK_PAUSE, KMOD_LCTRL, kBreak},
      {"Ctrl+Scroll Lock", SDLK_SCROLLLOCK, KMOD_RCTRL, kBreak},
      {"Ctrl+Pause with Caps Lock and Num Lock", SDLK_PAUSE, KMOD_LCTRL | KMOD_CAPS | KMOD_NUM,
       kBreak},
      {"Ctrl-\\", SDLK_BACKSLASH, KMOD_LCTRL, kBreak},
      {"Pause alone", SDLK_PAUSE, 0, std::nullopt},
      {"Ctrl+Shift+Pause", SDLK_PAUSE, KMOD_LCTRL | KMOD_LSHIFT, std::nullopt},
      {"Ctrl+Alt+Pause", SDLK_PAUSE, KMOD_LCTRL | KMOD_LALT, std::nullopt},
      {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {"Caps Lock", SDLK_CAPSLOCK, 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // EXPECT lets the remaining cases run after a mismatch, and the name tells which one failed.
    EXPECT_EQ(window::keyDownAction(c.sdlKey, c.modifiers), c.expected) << c.name;
  }
}

// Text arrives as UTF-8 and leaves as one press per character, not per byte: é is two bytes but
// the single press 130. A character outside the code page is dropped alone, so a€b still gives a
// and b.
TEST(WindowKeys, TextInputAsCodePage437Bytes) {
  const std::pair<std::string, std::vector<KeyPress>> cases[] = {
      {"p", {KeyPress::character('p')}},
      {"100", {KeyPress::character('1'), KeyPress::character('0'), KeyPress::character('0')}},
      {" ", {KeyPress::character(' ')}},
      {"é", {KeyPress::character(130)}},
      {"ñÄ", {KeyPress::character(164), KeyPress::character(142)}},
      {"½", {KeyPress::character(171)}},
      {"€", {}},  // not in the code page
      {"a€b", {KeyPress::character('a'), KeyPress::character('b')}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(window::textKeys(text), expected) << text;
}

}  // namespace
