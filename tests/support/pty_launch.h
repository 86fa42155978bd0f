// SPDX-License-Identifier: MIT
#pragma once
// The one way the tests and the benchmark start a program on a fresh pseudo-terminal of its
// own: the terminal made at a given size, the program a session leader with it as its
// controlling terminal (or none), its environment, signals and core limit set for the run.

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace testing_support {

struct PtyOptions {
  // The command; empty: the program built by this tree (ATTENUATOR_BINARY).
  std::vector<std::string> command;
  // Added to TERM=xterm-256color, LANG=C.UTF-8, PATH and the sanitizers' options (or to the
  // whole environment of the caller, with inheritEnvironment); an entry replaces the one of its
  // name, and a bare name ("TERM") removes it.
  std::vector<std::string> environment;
  bool inheritEnvironment = false;
  // false: a session of its own without a controlling terminal, as under `setsid -w`.
  bool controllingTerminal = true;
  // Blocked as the program starts (every other signal is unblocked, every handler the default).
  std::vector<int> blockedSignals;
  int rows = 25;
  int columns = 80;
};

// A started program: the terminal's two sides (the master non-blocking; both close on exec)
// and the process, or the reason it could not start.
struct PtyLaunch {
  int master = -1;
  int terminal = -1;
  pid_t pid = -1;
  termios startSettings{};
  std::string error;  // empty once started
};

PtyLaunch launchOnPty(const PtyOptions& options);

}  // namespace testing_support
