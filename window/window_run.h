// SPDX-License-Identifier: MIT
#pragma once
// `attenuator --window [--scale N]`: the program in a window of its own.

#include <chrono>
#include <functional>
#include <optional>

#include "console/console.h"
#include "console/platform.h"

namespace window {

// How long a run-time error report stays in view before the window closes.
inline constexpr std::chrono::milliseconds kErrorReportHold{2000};

// Runs `program` on the window platform, each screen pixel `scale` pixels wide and high (none:
// the largest that fits the display), and gives the exit status: the program's own, or 2
// (with one line on standard error) for a missing font or no display.
int runInWindow(std::optional<int> scale,
                const std::function<console::ProgramEnd(console::Platform&)>& program);

}  // namespace window
