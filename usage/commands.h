// SPDX-License-Identifier: MIT
#pragma once
// The top-level commands of `attenuator`: which words call each one, and the one dispatch that
// chooses among them. main holds the table itself, with the handlers.

#include <span>
#include <string_view>

namespace usage {

// The command line as main was given it: the words after the program's name, read once, and
// argv itself for the handlers that pass it on whole (exec, the design command).
struct CommandLine {
  int argc = 0;
  char** argv = nullptr;
  std::span<const char* const> words;

  static CommandLine of(int argc, char** argv);
};

// Where a command's word may stand on the command line.
enum class WordPlace {
  First,     // only as the first word: `design` reads the words after it as its own
  Anywhere,  // anywhere among the words: `--help`, `--version`, the window's words
};

struct Command {
  std::string_view name;                    // as a reader of the table would call it
  bool (*calledBy)(std::string_view word);  // null for the command of no words
  WordPlace place = WordPlace::Anywhere;
  // Among commands whose words are all present, the lowest rank wins, and among equal ranks
  // the word that comes first.
  int rank = 0;
  int (*run)(const CommandLine& line);
};

// The command that `line` calls for: the one without words when there are none, otherwise the
// best match by rank and place, otherwise `unknown`.
const Command& chooseCommand(std::span<const Command> table, const CommandLine& line,
                             const Command& unknown);

}  // namespace usage
