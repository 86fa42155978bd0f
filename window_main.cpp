// SPDX-License-Identifier: MIT
// attenuator-window: the program in a window of its own, started by `attenuator --window`
// with the same arguments.

#include <cstdio>

#include "app/dialogue.h"
#include "usage/commands.h"
#include "usage/window_options.h"
#include "window/window_run.h"

int main(int argc, char** argv) {
  const usage::ParsedWindowOptions parsed =
      usage::parseWindowOptions(usage::CommandLine::of(argc, argv).words);
  if (!parsed.options) {
    std::fprintf(stderr, "attenuator: %s\n", parsed.error.c_str());
    return 2;
  }
  return window::runInWindow(parsed.options->scale,
                             [](console::Platform& platform) { return app::runProgram(platform); });
}
