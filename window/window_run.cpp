// SPDX-License-Identifier: MIT
#include "window/window_run.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "window/font.h"
#include "window/window_platform.h"

namespace window {

namespace {

constexpr int kLargestScale = 16;
constexpr const char* kUsage = "use: attenuator --window [--scale N], N a whole number 1-16";

int failWith(const std::string& message) {
  std::fprintf(stderr, "attenuator: %s\n", message.c_str());
  return 2;
}

}  // namespace

ParsedOptions parseWindowOptions(int argc, const char* const argv[]) {
  WindowOptions options;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--window") {
      window = true;
      continue;
    }
    std::string_view value;
    if (argument == "--scale") {
      if (i + 1 == argc) return {std::nullopt, "--scale needs a number; " + std::string(kUsage)};
      value = argv[++i];
    } else if (argument.starts_with("--scale=")) {
      value = argument.substr(8);
    } else {
      return {std::nullopt, "unknown argument '" + std::string(argument) + "'; " + kUsage};
    }
    int scale = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (error != std::errc{} || end != value.data() + value.size() || scale < 1 ||
        scale > kLargestScale) {
      return {std::nullopt, "bad scale '" + std::string(value) + "'; " + kUsage};
    }
    options.scale = scale;
  }
  if (!window) return {std::nullopt, std::string("--scale goes with --window; ") + kUsage};
  return {options, ""};
}

int runInWindow(int argc, const char* const argv[],
                const std::function<console::ProgramEnd(console::Platform&)>& program) {
  const ParsedOptions parsed = parseWindowOptions(argc, argv);
  if (!parsed.options) return failWith(parsed.error);
  Font font;
  try {
    font = loadSystemFont();
  } catch (const FontError& error) {
    return failWith(error.what());
  }
  try {
    WindowPlatform platform(font, parsed.options->scale);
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
