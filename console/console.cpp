// SPDX-License-Identifier: MIT
#include "console/console.h"

#include "console/keyboard.h"
#include "console/runtime_errors.h"

namespace console {

Console::Console(Platform& platformToUse)
    : platform(platformToUse),
      arithmetic([this](numeric::ErrorNumber error, numeric::ProgramPosition position) {
        stopWithError(*this, error, position);
      }),
      printingOutside{[this] { platform.beep(); },
                      [this](const ScreenState& picture) { platform.beforeClear(picture); },
                      [this] { actOnBreakRequest(*this); }} {}

}  // namespace console
