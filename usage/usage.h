// SPDX-License-Identifier: MIT
#pragma once
// The answers of the command line that need no mode: --help, --version and words that no
// mode knows.

#include <optional>
#include <span>
#include <string>

namespace usage {

// What to write and the exit status, when the command line is answered here.
struct Answer {
  int exitStatus = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// The words after the program's name. Nothing (the interactive program) and the words of the
// other modes (`design …`, `--window`, `--scale N`) give no answer: they are for the modes.
// Every other command line is answered here.
std::optional<Answer> answerArguments(std::span<const char* const> arguments);

// answerArguments on main's arguments; writes the answer and gives its exit status.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

// "attenuator 1.0.0" and a line end.
std::string versionText();

// The text of --help.
std::string helpText();

}  // namespace usage
