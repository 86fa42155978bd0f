// SPDX-License-Identifier: MIT
#pragma once
// The program's one loop: title screen once, then choice, entry, results and the repeat
// question until the user declines.

#include <chrono>

#include "console/console.h"

namespace app {

// The dialogue's one fixed delay. The program keeps it as it is; a test may shorten it, so as
// not to wait it out.
struct DialogueTiming {
  // How long the attenuation line stays before the results replace it. Keys typed meanwhile
  // stay queued for the repeat question and the next entries.
  std::chrono::milliseconds attenuationPause{600};
};

// Runs until the program ends; every way out is console::endProgram, which throws
// console::ProgramEnd.
[[noreturn]] void runDialogue(console::Console& console, const DialogueTiming& timing = {});

// The whole program on `platform`, from its start to how it ended.
console::ProgramEnd runProgram(console::Platform& platform, const DialogueTiming& timing = {});

}  // namespace app
