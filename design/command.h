// SPDX-License-Identifier: MIT
#pragma once
// `attenuator design …`: standard-value pads from the command line.

#include <ostream>
#include <span>
#include <string_view>

namespace design {

// The arguments after the program's name, starting with the word `design`. Prints the
// design(s) or the usage on `out` and returns 0, or prints one line starting with
// "attenuator: " on `err`, nothing on `out`, and returns 2.
int runDesign(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

// The same on standard output and standard error, for main.
int runDesign(int argc, char** argv);

// The text of --help.
std::string_view designUsage();

}  // namespace design
