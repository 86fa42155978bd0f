// SPDX-License-Identifier: MIT
#pragma once
// A browser's keydown events as the PC keyboard gives them, through the one table of PC keys.

#include <optional>
#include <string_view>

#include "console/key_press.h"

namespace web {

// What a keydown event says: the key's value (`KeyboardEvent.key`: "a", "Enter", "F1"), the
// place of the key on the keyboard (`KeyboardEvent.code`: "KeyA", "Backslash") and the
// modifiers held. AltGr is told apart: it types characters, as Alt does not.
struct BrowserKey {
  std::string_view key;
  std::string_view code;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;
};

// What one keydown event means: nothing (a lone Shift, a character code page 437 lacks), a
// key press, or the break.
struct KeyAction {
  enum class Kind { Key, Break } kind = Kind::Key;
  console::KeyPress key;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

std::optional<KeyAction> keyAction(const BrowserKey& event);

}  // namespace web
