// SPDX-License-Identifier: MIT
#include "app/dialogue.h"

#include "app/equations.h"
#include "app/screens.h"
#include "console/console.h"
#include "console/screen.h"

namespace app {

void runDialogue(console::Console& console, const DialogueTiming& timing) {
  console::selectScreenMode(console, console::kTextMode);
  console::setColours(console, 7, 1);  // light grey on blue
  showTitleScreen(console);
  // Kept across calculations: a quantity that a pass does not ask for keeps its value.
  CalculationInputs inputs;
  do {
    const ChosenNetwork network = chooseNetwork(console);
    enterParameters(console, inputs, timing.attenuationPause);
    showResults(console, inputs, network);
  } while (askAnotherCalculation(console));
  console::endProgram(console);
}

console::ProgramEnd runProgram(console::Platform& platform, const DialogueTiming& timing) {
  console::Console console(platform);
  try {
    console::startProgram(console);
    runDialogue(console, timing);
  } catch (const console::ProgramEnd& end) {
    return end;
  }
}

}  // namespace app
