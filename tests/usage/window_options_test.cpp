// SPDX-License-Identifier: MIT
// The window's options as its program reads them, and the words that mark a window's command
// line.

#include "usage/window_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks the window's option parser and the separate test for words that belong to the window. A
// parse yields either options or an error, and each error ends with this usage text. The parser's
// message has neither the program's name in front nor a line end.
constexpr const char* kUse = "; use: attenuator --window [--scale N], N a whole number 1-16";

TEST(WindowOptions, ScaleIsAWholeNumberFromOneToSixteen) {
  const struct {
    std::vector<const char*> words;
    std::optional<int> scale;
    std::string error;
  } cases[] = {
      {{"--window"}, std::nullopt, ""},
      {{"--window", "--scale", "1"}, 1, ""},
      {{"--scale=16", "--window"}, 16, ""},
      {{"--window", "--scale", "2", "--scale=3"}, 3, ""},
      {{"--window", "--scale", "17"}, std::nullopt, std::string("bad scale '17'") + kUse},
      {{"--window", "--scale", "2x"}, std::nullopt, std::string("bad scale '2x'") + kUse},
      {{"--window", "--scale="}, std::nullopt, std::string("bad scale ''") + kUse},
      {{"--window", "--scale"}, std::nullopt, std::string("--scale needs a number") + kUse},
      {{"--scale", "2"}, std::nullopt, std::string("--scale goes with --window") + kUse},
      {{"--window", "-s"}, std::nullopt, std::string("unknown argument '-s'") + kUse},
  };
  // Scale is compared only when options came back: a lone "--window" succeeds with no scale set,
  // while "--scale 17" gives no options at all. A repeated scale is no error; the last one, 3
  // after 2, holds.
  for (const auto& [words, scale, error] : cases) {
    SCOPED_TRACE(words.back());
    const usage::ParsedWindowOptions parsed = usage::parseWindowOptions(words);
    EXPECT_EQ(parsed.error, error);
    ASSERT_EQ(parsed.options.has_value(), error.empty());
    if (parsed.options) {
      EXPECT_EQ(parsed.options->scale, scale);
    }
  }
}

// A word counts by its form, not its value: "--scale=" is the window's although the parser refuses
// the empty number. A shared beginning is not enough, so "--scales" is not.
TEST(WindowOptions, TheWindowsWordsAreTold) {
  for (const char* word : {"--window", "--scale", "--scale=2", "--scale="}) {
    EXPECT_TRUE(usage::isWindowWord(word)) << word;
  }
  for (const char* word : {"--windows", "-w", "--scales", "design", "--help"}) {
    EXPECT_FALSE(usage::isWindowWord(word)) << word;
  }
}

}  // namespace
