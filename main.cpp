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
#include "cli/design_command.h"
#include "console/console.h"
#include "console/runtime_errors.h"
#include "platform/stream.h"
#include "platform/terminal_platform.h"
#include "platform/window_program.h"
#include "usage/usage.h"

namespace {

std::unique_ptr<console::Platform> makePlatform(const platform::TerminalSettings& settings) {
  if (!::isatty(STDIN_FILENO)) {
    return std::make_unique<platform::StreamPlatform>(STDIN_FILENO, STDOUT_FILENO);
  }
  return std::make_unique<platform::TerminalPlatform>(STDIN_FILENO, STDOUT_FILENO, settings);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = usage::answerCommandLine(argc, argv)) return *status;
  if (argc > 1 && std::string_view(argv[1]) == "design") return cli::runDesign(argc - 1, argv + 1);
  // Any other words left over are the window's (`--window`, `--scale N`).
  if (argc > 1) return platform::startWindowProgram(argv);
  if (::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO)) {
    std::fputs(
        "attenuator: standard input is a terminal but standard output is not.\n"
        "Run it on a terminal, or pipe its keys into standard input to get its pages as text.\n",
        stderr);
    return 2;
  }
  const platform::TerminalSettings settings = platform::TerminalSettings::fromEnvironment();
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
  platform::Terminal::restore();
  if (!end.errorReport.empty()) std::fprintf(stderr, "%s\n", end.errorReport.c_str());
  return end.exitStatus;
}
