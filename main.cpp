// SPDX-License-Identifier: MIT
// attenuator: designs T and PI resistive attenuators on an 80 x 25 screen. Runs in a
// terminal, or reads its keys from standard input and writes its pages as text when that
// input is no terminal. `--window` shows the picture in a window of its own.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "app/dialogue.h"
#include "console/console.h"
#include "console/runtime_errors.h"
#include "design/command.h"
#include "terminal/stream.h"
#include "terminal/terminal_platform.h"
#include "usage/usage.h"
#include "usage/window_program.h"

namespace {

std::unique_ptr<console::Platform> makePlatform(const terminal::TerminalSettings& settings) {
  if (!::isatty(STDIN_FILENO)) {
    return std::make_unique<terminal::StreamPlatform>(STDIN_FILENO, STDOUT_FILENO);
  }
  return std::make_unique<terminal::TerminalPlatform>(STDIN_FILENO, STDOUT_FILENO, settings);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = usage::answerCommandLine(argc, argv)) return *status;
  if (argc > 1 && std::string_view(argv[1]) == "design")
    return design::runDesign(argc - 1, argv + 1);
  // Any other words left over are the window's (`--window`, `--scale N`).
  if (argc > 1) return usage::startWindowProgram(argv);
  if (::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO)) {
    std::fputs(
        "attenuator: standard input is a terminal but standard output is not.\n"
        "Run it on a terminal, or pipe its keys into standard input to get its pages as text.\n",
        stderr);
    return 2;
  }
  const terminal::TerminalSettings settings = terminal::TerminalSettings::fromEnvironment();
  if (::isatty(STDIN_FILENO) && !settings.placesCursor) {
    std::fputs(
        "attenuator: this terminal cannot place the cursor (TERM is dumb or not set), and the "
        "program needs one of 80 x 25 that can; for scripts, pipe its keys into standard input "
        "to get its pages as text.\n",
        stderr);
    return 2;
  }
  const std::unique_ptr<console::Platform> platform = makePlatform(settings);
  const console::ProgramEnd end = app::runProgram(*platform);
  terminal::Terminal::restore();
  if (!end.errorReport.empty()) std::fprintf(stderr, "%s\n", end.errorReport.c_str());
  return end.exitStatus;
}
