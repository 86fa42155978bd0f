// SPDX-License-Identifier: MIT
// attenuator-window: the program in a window of its own, started by `attenuator --window`
// with the same arguments.

#include "app/dialogue.h"
#include "window/window_run.h"

int main(int argc, char** argv) {
  return window::runInWindow(argc, argv, app::runProgram);
}
