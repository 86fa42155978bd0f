// SPDX-License-Identifier: MIT
#include "window/window_run.h"

#include <cstdio>
#include <string>

#include "window/font.h"
#include "window/window_platform.h"

namespace window {

namespace {

int failWith(const std::string& message) {
  std::fprintf(stderr, "attenuator: %s\n", message.c_str());
  return 2;
}

}  // namespace

int runInWindow(std::optional<int> scale,
                const std::function<console::ProgramEnd(console::Platform&)>& program) {
  Font font;
  try {
    font = loadSystemFont();
  } catch (const FontError& error) {
    return failWith(error.what());
  }
  try {
    WindowPlatform platform(font, scale);
    const console::ProgramEnd end = program(platform);
    if (!end.errorReport.empty()) {
      platform.holdPicture(kErrorReportHold);
      std::fprintf(stderr, "%s\n", end.errorReport.c_str());
    }
    return end.exitStatus;
  } catch (const NoDisplay& error) {
    return failWith("--window: " + std::string(error.what()));
  }
}

}  // namespace window
