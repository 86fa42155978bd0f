// SPDX-License-Identifier: MIT
// `formula_tool write FILE COUNT` writes random calculations with their outcomes on this
// build; `formula_tool replay FILE` runs them again and holds this build to the same stored
// bits and stops (exit status 1 on any difference). x86-64 writes, aarch64 and WebAssembly
// replay.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "checks/formula_file.h"

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "write" && argc == 4) {
    return checks::writeFormulaFile(argv[2], std::atol(argv[3])) ? 0 : 1;
  }
  if (command == "replay" && argc == 3) return checks::replayFormulaFile(argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: formula_tool write FILE COUNT | formula_tool replay FILE\n");
  return 2;
}
