// SPDX-License-Identifier: MIT
#pragma once
// The one console of the program: the screen, the keyboard, the numeric model and the
// display state noted at start, over the platform that shows and reads them.

#include "console/keyboard.h"
#include "console/platform.h"
#include "console/printing.h"
#include "console/screen_state.h"
#include "numeric/arithmetic.h"

namespace console {

struct Console {
  explicit Console(Platform& platform);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Platform& platform;
  ScreenState screen;
  Keyboard keyboard;
  numeric::Arithmetic arithmetic;   // its check points end the program with the error report
  PrintingOutside printingOutside;  // the platform's bell and page end, the break check
  bool inTextMode = false;          // the program's 80 x 25 picture is on the display
  bool startedInTextMode = false;   // noted at start, for the end
};

}  // namespace console
