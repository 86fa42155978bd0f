// SPDX-License-Identifier: MIT
// The choice among top-level commands, on a table of the same shape as main's.

#include "usage/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace {

// Checks which row of a small command table a list of words picks. Each case goes through
// chosen(), which builds an argv, turns it into a CommandLine and returns the picked row's name.
// Only names are compared, so the rows share one handler.
int none(const usage::CommandLine&) {
  return 0;
}

// The number is the rank, and the lowest that matches wins: "low b a" gives b, rank 1 before 2,
// and b before a by position in the words, not in the table. The row without a matcher answers an
// empty command line, not an unmatched "x".
constexpr std::array kTable = {
    usage::Command{"bare", nullptr, usage::WordPlace::Anywhere, 0, none},
    usage::Command{"first", [](std::string_view w) { return w == "first"; },
                   usage::WordPlace::First, 0, none},
    usage::Command{"a", [](std::string_view w) { return w == "a"; }, usage::WordPlace::Anywhere, 1,
                   none},
    usage::Command{"b", [](std::string_view w) { return w == "b"; }, usage::WordPlace::Anywhere, 1,
                   none},
    usage::Command{"low", [](std::string_view w) { return w == "low"; }, usage::WordPlace::Anywhere,
                   2, none},
};
constexpr usage::Command kUnknown{"unknown", nullptr, usage::WordPlace::Anywhere, 0, none};

std::string_view chosen(std::vector<const char*> words) {
  words.insert(words.begin(), "program");
  words.push_back(nullptr);
  // The size includes the closing null, which argc must not count: one word makes three entries,
  // argc 2.
  const usage::CommandLine line =
      usage::CommandLine::of(static_cast<int>(words.size() - 1), const_cast<char**>(words.data()));
  return usage::chooseCommand(kTable, line, kUnknown).name;
}

TEST(ChooseCommand, RankThenPositionDecideAndAFirstWordOnlyCountsFirst) {
  const struct {
    std::vector<const char*> words;
    std::string_view command;
  } cases[] = {
      {{}, "bare"},
      {{"first", "a"}, "first"},
      {{"a", "first"}, "a"},
      {{"x", "first"}, "unknown"},
      {{"low", "b", "a"}, "b"},
      {{"a", "b"}, "a"},
      {{"x", "low"}, "low"},
      {{"x"}, "unknown"},
  };
  for (const auto& [words, command] : cases) {
    SCOPED_TRACE(words.empty() ? "(none)" : words.front());
    EXPECT_EQ(chosen(words), command);
  }
}

TEST(CommandLine, TheWordsAreThoseAfterTheProgramsName) {
  const char* argv[] = {"attenuator", "design", "pi", nullptr};
  const usage::CommandLine line = usage::CommandLine::of(3, const_cast<char**>(argv));
  ASSERT_EQ(line.words.size(), 2U);
  EXPECT_STREQ(line.words[0], "design");
  // Argc 0 lacks even the program's name to skip; the count must not drop below zero.
  EXPECT_EQ(usage::CommandLine::of(0, nullptr).words.size(), 0U);
}

}  // namespace
