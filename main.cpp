// attenuator: designs T and PI resistive attenuators on an 80 x 25 screen. Runs in a
// terminal, or reads its keys from standard input and writes its pages as text when that
// input is no terminal.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/dialogue.h"
#include "console/console.h"
#include "console/runtime_errors.h"
#include "platform/stream.h"
#include "platform/terminal_platform.h"
#include "usage/usage.h"

namespace {

std::unique_ptr<console::Platform> makePlatform() {
  if (!::isatty(STDIN_FILENO)) {
    return std::make_unique<platform::StreamPlatform>(STDIN_FILENO, STDOUT_FILENO);
  }
  return std::make_unique<platform::TerminalPlatform>(
      STDIN_FILENO, STDOUT_FILENO, platform::TerminalSettings::fromEnvironment());
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = usage::answerCommandLine(argc, argv)) return *status;
  if (::isatty(STDIN_FILENO) && !::isatty(STDOUT_FILENO)) {
    std::fputs(
        "attenuator: standard input is a terminal but standard output is not.\n"
        "Run it on a terminal, or pipe its keys into standard input to get its pages as text.\n",
        stderr);
    return 2;
  }
  const std::unique_ptr<console::Platform> platform = makePlatform();
  console::Console console(*platform);
  try {
    console::startProgram(console);
    app::runDialogue(console);
  } catch (const console::ProgramEnd& end) {
    platform::Terminal::restore();
    if (!end.errorReport.empty()) std::fprintf(stderr, "%s\n", end.errorReport.c_str());
    return end.exitStatus;
  }
}
