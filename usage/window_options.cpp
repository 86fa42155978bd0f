// SPDX-License-Identifier: MIT
#include "usage/window_options.h"

#include <charconv>
#include <cstddef>

namespace usage {

namespace {

// Recognises the window's words and parses them in one pass, stopping at the first bad one with a
// message that ends in the usage line. The limit is repeated as text in kUsage, so the two must
// change together.
constexpr int kLargestScale = 16;
constexpr const char* kUsage = "use: attenuator --window [--scale N], N a whole number 1-16";
constexpr std::string_view kScaleIs = "--scale=";

}  // namespace

bool isWindowWord(std::string_view word) {
  return word == "--window" || word == "--scale" || word.starts_with(kScaleIs);
}

ParsedWindowOptions parseWindowOptions(std::span<const char* const> words) {
  WindowOptions options;
  bool window = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word == "--window") {
      window = true;
      continue;
    }
    std::string_view value;
    if (word == "--scale") {
      if (i + 1 == words.size()) {
        return {std::nullopt, "--scale needs a number; " + std::string(kUsage)};
      }
      value = words[++i];
    } else if (word.starts_with(kScaleIs)) {
      value = word.substr(kScaleIs.size());
    } else {
      return {std::nullopt, "unknown argument '" + std::string(word) + "'; " + kUsage};
    }
    int scale = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    // from_chars stops at the first character that is no digit: `12x` gives 12 with `end` at the
    // x, so the end check rejects it. An empty value is an error too.
    if (error != std::errc{} || end != value.data() + value.size() || scale < 1 ||
        scale > kLargestScale) {
      return {std::nullopt, "bad scale '" + std::string(value) + "'; " + kUsage};
    }
    options.scale = scale;
  }
  // Checked after the loop, so `--scale 2 --window` works as well; of repeated scales the last one
  // holds.
  if (!window) return {std::nullopt, std::string("--scale goes with --window; ") + kUsage};
  return {options, ""};
}

}  // namespace usage
