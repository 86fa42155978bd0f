// SPDX-License-Identifier: MIT
#pragma once
// The built program (or a shell) on a fresh pseudo-terminal of its own, for the tests that need
// what only a terminal shows: the settings the program leaves, the modes it sets, how it ends.
// The test keeps the terminal's side open too, to write to it as another program would, and
// reads the output through the terminal model.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pty_launch.h"
#include "tests/support/terminal_model.h"

namespace testing_support {

class PtyProgram {
 public:
  explicit PtyProgram(const PtyOptions& options = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Writes all of `bytes` to the terminal's keyboard side, reading the output meanwhile.
  void type(std::string_view bytes);
  // Reads the output until `condition` holds or `limit` passes; false then.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds{30});
  bool waitForText(std::string_view text) {
    return waitUntil([&] { return screen.shows(text); });
  }
  // Until the output since `from` (a size of output()) holds `text`.
  bool waitForOutput(std::string_view text, std::size_t from);
  // Until the program has read every byte typed so far.
  bool waitUntilInputTaken();
  // The title, any key, the choice of the T network: the first entry line is waiting.
  bool goToFirstEntry();
  // The process has ended; `status` holds its wait status.
  bool waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds{30});
  bool ended();

  void resize(int rows, int columns);
  // The terminal's side goes away, as when its window is closed.
  void hangUp();
  termios settingsNow() const;
  // The terminal's program side, for writing to the terminal as another program would.
  int terminalFd() const { return terminal_; }
  const std::string& output() const { return screen.received(); }
  // User and system time of the ended process.
  double cpuSeconds() const;

  TerminalModel screen;
  termios startSettings{};
  int status = -1;
  rusage usage{};  // of the ended process

 private:
  void readOutput();

  int master_ = -1;
  int terminal_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// The same input, output, local and control flags and the same VMIN and VTIME.
bool sameSettings(const termios& a, const termios& b);

}  // namespace testing_support
