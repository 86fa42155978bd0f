// SPDX-License-Identifier: MIT
#pragma once
// A window's key events as the PC keyboard gives them, through the one table of PC keys.

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/key_press.h"

namespace window {

// What one key-down event means: nothing (the key's character, if any, arrives as text
// input), a key press, or the break.
struct KeyAction {
  enum class Kind { Key, Break } kind = Kind::Key;
  console::KeyPress key;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// A key-down event: the key's symbol and the modifiers held. Plain character keys give
// nothing here; their text input carries the character.
std::optional<KeyAction> keyDownAction(SDL_Keycode key, Uint16 modifiers);

// Text input (UTF-8) as code page 437 key presses; a character the code page lacks is dropped.
std::vector<console::KeyPress> textKeys(std::string_view utf8);

}  // namespace window
