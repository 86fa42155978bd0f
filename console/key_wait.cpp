// SPDX-License-Identifier: MIT
#include "console/key_wait.h"

#include "console/keyboard.h"

namespace console {

void awaitKeyPress(Console& console, BreakAtWait breakAtWait, const WhileWaiting& whileWaiting) {
  Keyboard& keyboard = console.keyboard;
  auto show = [&](bool waiting) {
    if (whileWaiting) whileWaiting(waiting);
  };
  for (;;) {
    const bool breakNow = breakAtWait == BreakAtWait::EndsAtOnce && keyboard.breakRequested();
    // No key can ever come: waiting on would never end, so the program ends as on a break.
    const bool noKeyEver = keyboard.empty() && keyboard.inputEnded();
    if (breakNow || noKeyEver) {
      show(false);
      if (breakNow) actOnBreakRequest(console);
      endProgram(console);
    }
    if (!keyboard.empty()) break;
    show(true);
    console.platform.present(console.screen);
    console.platform.collectKeys(keyboard);
  }
  show(false);
}

std::string readKey(Console& console) {
  if (console.keyboard.empty()) return {};
  actOnBreakRequest(console);
  return console.keyboard.take().keyString();
}

}  // namespace console
