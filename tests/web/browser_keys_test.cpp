// SPDX-License-Identifier: MIT
// A browser's keydown events through the one PC key table: the same key presses as the
// keyboard of the PC gives, and Ctrl+Pause and Ctrl-\ as the break.

#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using console::KeyPress;
using web::BrowserKey;
using web::KeyAction;

KeyAction key(KeyPress press) {
  return KeyAction{KeyAction::Kind::Key, press};
}
const KeyAction kBreak{KeyAction::Kind::Break, {}};

struct Case {
  BrowserKey event;
  std::optional<KeyAction> expected;
};

TEST(BrowserKeys, KeysAsThePcGivesThem) {
  const Case cases[] = {
      {{.key = "a", .code = "KeyA"}, key(KeyPress::character('a'))},
      {{.key = "P", .code = "KeyP", .shift = true}, key(KeyPress::character('P'))},
      {{.key = "7", .code = "Digit7"}, key(KeyPress::character('7'))},
      {{.key = "Enter", .code = "Enter"}, key(KeyPress::character(13))},
      {{.key = "Enter", .code = "NumpadEnter", .ctrl = true}, key(KeyPress::character(10))},
      {{.key = "Backspace", .code = "Backspace"}, key(KeyPress::character(8))},
      {{.key = "Escape", .code = "Escape"}, key(KeyPress::character(27))},
      {{.key = "ArrowLeft", .code = "ArrowLeft"}, key(KeyPress::extended(75))},
      {{.key = "Home", .code = "Numpad7"}, key(KeyPress::extended(71))},
      {{.key = "F1", .code = "F1"}, key(KeyPress::extended(59))},
      {{.key = "F10", .code = "F10", .shift = true}, key(KeyPress::extended(93))},
      {{.key = "F12", .code = "F12"}, key(KeyPress::extended(134))},
      {{.key = "Tab", .code = "Tab", .shift = true}, key(KeyPress::extended(15))},
      // Ctrl-C is an ordinary key: character 3, which an entry line shows as a heart.
      {{.key = "c", .code = "KeyC", .ctrl = true}, key(KeyPress::character(3))},
      // With Alt the place of the key counts, whatever character the system composed.
      {{.key = "å", .code = "KeyA", .alt = true}, key(KeyPress::extended(30))},
      // AltGr types its character; code page 437 has é (130) and £ (156), not €.
      {{.key = "é", .code = "Digit2", .altGraph = true}, key(KeyPress::character(130))},
      {{.key = "£", .code = "Digit3", .shift = true}, key(KeyPress::character(156))},
      {{.key = "€", .code = "KeyE", .ctrl = true, .alt = true}, std::nullopt},
      {{.key = "Shift", .code = "ShiftLeft", .shift = true}, std::nullopt},
      {{.key = "Dead", .code = "BracketRight"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web::keyAction(c.event), c.expected) << c.event.key << " " << c.event.code;
  }
}

TEST(BrowserKeys, TheBreak) {
  const Case cases[] = {
      {{.key = "Pause", .code = "Pause", .ctrl = true}, kBreak},
      // Ctrl+Pause arrives as Cancel on some systems.
      {{.key = "Cancel", .code = "Pause", .ctrl = true}, kBreak},
      {{.key = "\\", .code = "Backslash", .ctrl = true}, kBreak},
      {{.key = "ScrollLock", .code = "ScrollLock", .ctrl = true}, kBreak},
      // Without Ctrl, or with Shift too, Pause is nothing at all.
      {{.key = "Pause", .code = "Pause"}, std::nullopt},
      {{.key = "Pause", .code = "Pause", .shift = true, .ctrl = true}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web::keyAction(c.event), c.expected) << c.event.key << " " << c.event.code;
  }
}

}  // namespace
