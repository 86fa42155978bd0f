// SPDX-License-Identifier: MIT
// attenuator: designs T and PI resistive attenuators on an 80 x 25 screen. Runs in a
// terminal, or reads its keys from standard input and writes its pages as text when that
// input is no terminal. `--window` shows the picture in a window of its own.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "app/dialogue.h"
#include "console/console.h"
#include "design/command.h"
#include "terminal/stream.h"
#include "terminal/terminal_platform.h"
#include "usage/commands.h"
#include "usage/usage.h"
#include "usage/window_options.h"
#include "usage/window_program.h"

namespace {

// The program in the terminal on standard input and output. The terminal is given back before
// the error report is written, so that the report stays on the screen of the shell.
console::ProgramEnd runInTerminal(const terminal::TerminalSettings& settings) {
  terminal::Terminal terminal(STDIN_FILENO, STDOUT_FILENO, settings.kittyKeys);
  terminal::TerminalPlatform platform(terminal, settings);
  console::ProgramEnd end = app::runProgram(platform);
  terminal.restore();
  return end;
}

// The program reading its keys from standard input and writing its pages as text; the
// terminal is never touched.
console::ProgramEnd runInStream() {
  terminal::StreamPlatform platform(STDIN_FILENO, STDOUT_FILENO);
  return app::runProgram(platform);
}

// No words: the full-screen program in this terminal, or stream mode when the keys come from
// elsewhere.
int runInteractive(const usage::CommandLine&) {
  const bool keysFromTerminal = ::isatty(STDIN_FILENO) != 0;
  if (keysFromTerminal && !::isatty(STDOUT_FILENO)) {
    std::fputs(
        "attenuator: standard input is a terminal but standard output is not.\n"
        "Run it on a terminal, or pipe its keys into standard input to get its pages as text.\n",
        stderr);
    return 2;
  }
  const terminal::TerminalSettings settings = terminal::TerminalSettings::fromEnvironment();
  if (keysFromTerminal && !settings.placesCursor) {
    std::fputs(
        "attenuator: this terminal cannot place the cursor (TERM is dumb or not set), and the "
        "program needs one of 80 x 25 that can; for scripts, pipe its keys into standard input "
        "to get its pages as text.\n",
        stderr);
    return 2;
  }
  const console::ProgramEnd end = keysFromTerminal ? runInTerminal(settings) : runInStream();
  if (!end.errorReport.empty()) std::fprintf(stderr, "%s\n", end.errorReport.c_str());
  return end.exitStatus;
}

int runDesignCommand(const usage::CommandLine& line) {
  return design::runDesign(line.argc - 1, line.argv + 1);
}

// A command line that asks for the window is the window's program's to judge, bad words and
// all: it knows what its options should have been.
int runWindow(const usage::CommandLine& line) {
  return usage::startWindowProgram(line.argv);
}

bool isDesignWord(std::string_view word) {
  return word == "design";
}

// Every top-level command. `design` reads the words after it as its own; --help and --version
// are answered wherever they stand, the first of them winning, before the window's words.
constexpr std::array kCommands = {
    usage::Command{"the calculator", nullptr, usage::WordPlace::Anywhere, 0, runInteractive},
    usage::Command{"design", isDesignWord, usage::WordPlace::First, 0, runDesignCommand},
    usage::Command{"--help", usage::isHelpWord, usage::WordPlace::Anywhere, 1, usage::printHelp},
    usage::Command{"--version", usage::isVersionWord, usage::WordPlace::Anywhere, 1,
                   usage::printVersion},
    usage::Command{"--window", usage::isWindowWord, usage::WordPlace::Anywhere, 2, runWindow},
};
constexpr usage::Command kUnknown{"an unknown word", nullptr, usage::WordPlace::Anywhere, 0,
                                  usage::reportUnknownWord};

}  // namespace

int main(int argc, char** argv) {
  const usage::CommandLine line = usage::CommandLine::of(argc, argv);
  return usage::chooseCommand(kCommands, line, kUnknown).run(line);
}
