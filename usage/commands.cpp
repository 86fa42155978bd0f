// SPDX-License-Identifier: MIT
#include "usage/commands.h"

#include <cstddef>

namespace usage {

// Picks the table entry that answers a command line, from the words that follow the program's
// name; an argc of 0 gives no words and leaves argv unadvanced.
CommandLine CommandLine::of(int argc, char** argv) {
  const std::size_t count = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;
  return {argc, argv, std::span<const char* const>(argv + (argc > 0 ? 1 : 0), count)};
}

const Command& chooseCommand(std::span<const Command> table, const CommandLine& line,
                             const Command& unknown) {
  if (line.words.empty()) {
    for (const Command& command : table) {
      if (command.calledBy == nullptr) return command;
    }
    return unknown;
  }
  const Command* best = nullptr;
  std::size_t bestAt = 0;
  for (const Command& command : table) {
    if (command.calledBy == nullptr) continue;
    const std::size_t last = command.place == WordPlace::First ? 1 : line.words.size();
    for (std::size_t at = 0; at < last; ++at) {
      if (!command.calledBy(line.words[at])) continue;
      // Both comparisons are strict, so a full tie keeps the earlier table entry. A rank 0 match
      // at word 2 beats a rank 1 match at word 0.
      if (best == nullptr || command.rank < best->rank ||
          (command.rank == best->rank && at < bestAt)) {
        best = &command;
        bestAt = at;
      }
      break;
    }
  }
  return best != nullptr ? *best : unknown;
}

}  // namespace usage
