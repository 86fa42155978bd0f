// SPDX-License-Identifier: MIT
#pragma once
// The commands that need no mode: --help, --version, and the one line for a word that no
// command knows.

#include <string>
#include <string_view>

#include "usage/commands.h"

namespace usage {

bool isHelpWord(std::string_view word);     // --help, -h
bool isVersionWord(std::string_view word);  // --version

// Each writes its answer and gives the exit status: the help text or the version on standard
// output (1 when it cannot be written), or the first word that no command knows on standard
// error (2): --help and --version refuse one as every command does.
int printHelp(const CommandLine& line);
int printVersion(const CommandLine& line);
int reportUnknownWord(const CommandLine& line);

// "attenuator 1.0.0" and a line end.
std::string versionText();

// The text of --help.
std::string helpText();

}  // namespace usage
