// SPDX-License-Identifier: MIT
// `make bench`, the window: how often the program wakes up while it waits for a key in its
// window on a virtual X display (Xvfb). Voluntary context switches of all its threads over a
// few seconds; the goal is none.
//
// Usage: window_bench path/to/attenuator

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/xvfb_display.h"

namespace {

using namespace std::chrono_literals;

// The voluntary context switches of every thread of the process so far.
long voluntarySwitches(pid_t pid) {
  long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* folder = ::opendir(tasks.c_str());
  if (folder == nullptr) return -1;
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream status(tasks + "/" + entry->d_name + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
  }
  ::closedir(folder);
  return total;
}

int threads(pid_t pid) {
  int count = 0;
  DIR* folder = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (folder == nullptr) return 0;
  while (const dirent* entry = ::readdir(folder)) count += entry->d_name[0] != '.';
  ::closedir(folder);
  return count;
}

// Wake-ups a second over `span` while the program waits.
double wakeUpsPerSecond(pid_t pid, std::chrono::seconds span) {
  const long before = voluntarySwitches(pid);
  std::this_thread::sleep_for(span);
  const long after = voluntarySwitches(pid);
  return static_cast<double>(after - before) / static_cast<double>(span.count());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_bench path/to/attenuator\n");
    return 2;
  }
  testing_support::XvfbDisplay display;
  if (display.name().empty()) {
    std::fprintf(stderr, "window_bench: Xvfb did not start\n");
    return 1;
  }
  testing_support::ChildProcess program(
      argv[1], testing_support::onDisplay(display, {"--window", "--scale", "1"}));
  const std::string window = testing_support::findWindow(display, "attenuator");
  if (window.empty()) {
    std::fprintf(stderr, "window_bench: no window: %s\n", program.standardError().c_str());
    return 1;
  }
  display.run("xdotool windowfocus --sync " + window);
  constexpr auto kSpan = 5s;
  std::this_thread::sleep_for(1s);  // the first picture drawn
  const double title = wakeUpsPerSecond(program.pid(), kSpan);
  display.run("xdotool key --delay 20 space p");
  std::this_thread::sleep_for(1s);
  const double entry = wakeUpsPerSecond(program.pid(), kSpan);
  const int threadCount = threads(program.pid());
  display.run("xdotool key ctrl+Pause");
  const std::optional<int> status = program.waitForExit(10s);

  std::printf("\nThe window (Xvfb, --scale 1), %lld s at each key wait, %d threads:\n",
              static_cast<long long>(kSpan.count()), threadCount);
  std::printf("| Figure | Measured | Goal |\n|---|---|---|\n");
  std::printf("| wake-ups a second at the title's key wait | %.1f | 0 |\n", title);
  std::printf("| wake-ups a second in an entry line | %.1f | 0 |\n", entry);
  if (status != 0) {
    std::fprintf(stderr, "window_bench: the program did not end with status 0 on Ctrl+Pause\n");
    return 1;
  }
  return 0;
}
