// SPDX-License-Identifier: MIT
#pragma once
// The window's words (`--window`, `--scale N`): the one place that knows them. `attenuator`
// tells by them that a command line is the window's; the window's program reads its options
// from them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace usage {

struct WindowOptions {
  std::optional<int> scale;  // 1 or more; none: the largest that fits the display
};

// Whether a word belongs to the window's command line.
bool isWindowWord(std::string_view word);

// The window's options from the words after the program name, or the one-line message of
// what is wrong with them.
struct ParsedWindowOptions {
  std::optional<WindowOptions> options;
  std::string error;
};
ParsedWindowOptions parseWindowOptions(std::span<const char* const> words);

}  // namespace usage
