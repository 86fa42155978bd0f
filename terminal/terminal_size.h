// SPDX-License-Identifier: MIT
#pragma once
// The size of the terminal in character cells.

#include "console/screen_state.h"

namespace terminal {

struct TerminalSize {
  int rows = console::kRows;
  int columns = console::kColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace terminal
