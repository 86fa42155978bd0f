// SPDX-License-Identifier: MIT
#include "app/screens.h"

#include "console/key_wait.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace app {

void printLine(console::Console& console, std::string_view text) {
  console::printText(console, text);
  console::newLine(console);
}

std::string waitForKey(console::Console& console) {
  console::awaitKeyPress(console);
  return console::readKey(console);
}

bool askAnotherCalculation(console::Console& console) {
  console::tabTo(console, 29);
  console::printText(console, "Another calculation Y/N ?");
  console::newLine(console);
  // A key still queued from the attenuation pause answers at once. Upper-casing lets y match too;
  // any other key, Enter included, compares unequal and ends the loop in runDialogue.
  const std::string answer = console::upperCase(waitForKey(console));
  return answer == "Y";
}

}  // namespace app
