// SPDX-License-Identifier: MIT
#pragma once
// `attenuator --window [--scale N]`: the program in a window of its own.

#include <functional>
#include <optional>
#include <string>

#include "console/platform.h"
#include "console/runtime_errors.h"

namespace window {

struct WindowOptions {
  std::optional<int> scale;  // 1 or more; none: the largest that fits the display
};

// The window's options from the arguments after the program name, or the one-line message
// of what is wrong with them.
struct ParsedOptions {
  std::optional<WindowOptions> options;
  std::string error;
};
ParsedOptions parseWindowOptions(int argc, const char* const argv[]);

// How long a run-time error report stays in view before the window closes.
inline constexpr std::chrono::milliseconds kErrorReportHold{2000};

// Runs `program` on the window platform and gives the exit status: the program's own, or 2
// (with one line on standard error) for bad options, a missing font or no display.
int runInWindow(int argc, const char* const argv[],
                const std::function<console::ProgramEnd(console::Platform&)>& program);

}  // namespace window
