// SPDX-License-Identifier: MIT
#pragma once
// Reading the cell grid back in tests.

#include <string>

#include "console/screen_state.h"

namespace testing_support {

// Row 1-25 and column 1-80, both counted from 1 as the screens are described.
struct Position {
  int row = 1;
  int column = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

// The 80 code-page-437 bytes of a row (1-25).
std::string rowBytes(const console::ScreenState& screen, int row);
// A row as UTF-8 with its trailing blanks removed: "  ╔═══╗".
std::string rowText(const console::ScreenState& screen, int row);
// The 25 rows as UTF-8, trailing blanks removed, each ended by "\n".
std::string screenText(const console::ScreenState& screen);

}  // namespace testing_support
