// SPDX-License-Identifier: MIT
#pragma once
// A platform for the fuzz targets: key presses come from the fuzz input, the display only
// checks what it is shown.
//
// Key script: every byte but 0 is a character key. Byte 0 starts a pair: 0 0 is Ctrl-Break,
// 0 255 a gap (the keys after it arrive at a later wait; before the first gap every key is
// typed ahead), 0 c the extended key c. When the script is used up, the input has ended.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "console/screen_state.h"
#include "fuzz/require.h"
#include "tests/support/fake_platform.h"

namespace fuzzing {

// The cursor on the printing area (column 0 only for the pending line end on row 24), the
// colours in range, and at most one cell inverted: the line editor's cursor.
inline void requireScreenValid(const console::ScreenState& screen) {
  FUZZ_REQUIRE(screen.cursorRow >= 1 && screen.cursorRow <= console::kLastPrintingRow);
  FUZZ_REQUIRE(screen.cursorColumn >= 0 && screen.cursorColumn <= console::kColumns);
  FUZZ_REQUIRE(screen.cursorColumn != 0 || screen.cursorRow == console::kLastPrintingRow);
  FUZZ_REQUIRE(screen.textColour >= 0 && screen.textColour <= 15);
  int inverted = 0;
  for (const console::Cell& cell : screen.cells) {
    FUZZ_REQUIRE(cell.colour <= 15 && cell.background <= 15);
    if (cell.background != 0) ++inverted;
  }
  FUZZ_REQUIRE(inverted <= 1);
}

inline bool anyCellInverted(const console::ScreenState& screen) {
  for (const console::Cell& cell : screen.cells) {
    if (cell.background != 0) return true;
  }
  return false;
}

// The tests' in-memory platform with the key script of the fuzz input, checking every
// picture it is shown instead of keeping it.
class ScriptedPlatform final : public testing_support::FakePlatform {
 public:
  ScriptedPlatform() = default;
  explicit ScriptedPlatform(std::string_view script) {
    nextStep();
    for (std::size_t i = 0; i < script.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(script[i]);
      if (byte != 0) {
        addKey(console::KeyPress::character(byte));
        continue;
      }
      if (++i == script.size()) break;
      const auto code = static_cast<std::uint8_t>(script[i]);
      if (code == 0) {
        addBreak();
      } else if (code == 255) {
        nextStep();
      } else {
        addKey(console::KeyPress::extended(code));
      }
    }
  }

  void present(const console::ScreenState& screen) override { requireScreenValid(screen); }
  void beforeClear(const console::ScreenState& screen) override { requireScreenValid(screen); }
  void leaveTextMode(const console::ScreenState& last) override {
    requireScreenValid(last);
    FUZZ_REQUIRE(!anyCellInverted(last));  // the editor's cursor is never left behind
  }
  // Keys typed during the pause are kept for later.
  void pause(console::KeySink& sink, std::chrono::milliseconds) override { collectKeys(sink); }
};

}  // namespace fuzzing
