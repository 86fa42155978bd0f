// SPDX-License-Identifier: MIT
#pragma once
// The program's one loop: title screen once, then choice, entry, results and the repeat
// question until the user declines.

#include "console/console.h"

namespace app {

// Runs until the program ends; every way out is console::endProgram, which throws
// console::ProgramEnd.
[[noreturn]] void runDialogue(console::Console& console);

// The whole program on `platform`, from its start to how it ended.
console::ProgramEnd runProgram(console::Platform& platform);

}  // namespace app
