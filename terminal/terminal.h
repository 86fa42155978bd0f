// SPDX-License-Identifier: MIT
#pragma once
// The one owner of the terminal's state: its saved settings, raw input, the alternate screen,
// and the signals that must give the terminal back (or take it again) on every way out. main
// owns the one Terminal of a run in a terminal (stream mode has none); the signal handlers reach
// its state through one pointer, set when it is made and cleared when it goes.

#include <memory>
#include <string_view>

#include "terminal/terminal_size.h"

namespace terminal {

class Terminal {
 public:
  // Takes the terminal on `inputFd` (settings, keys) and `outputFd` (picture): notes its
  // settings and installs the signal handlers. The screen is not touched yet.
  // `kittyKeys`: ask for the kitty keyboard protocol, which reports Ctrl+Pause.
  Terminal(int inputFd, int outputFd, bool kittyKeys);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Gives the terminal back; the signal handlers then end the program as they would without one.
  ~Terminal();

  // Raw input; alternate screen, cursor hidden, autowrap off. Started in the background, the
  // program first waits, stopped as job control expects, until it is in the foreground.
  void enter();
  // Takes the terminal again after a stop (or once it is back in the foreground), over
  // whatever changed it meanwhile.
  void retake();
  // Everything as it was at start. Does nothing when the terminal is not taken; safe to call
  // any number of times.
  void restore();

  // Writes all of `bytes`, completing partial writes. False once the terminal is gone. While
  // the program does not hold the terminal nothing is written and a retake is reported.
  bool write(std::string_view bytes);
  // The terminal's size; 80 x 25 when it cannot tell.
  TerminalSize size() const;
  // Whether a change of size is signalled (SIGWINCH): only to the session whose controlling
  // terminal it is. Otherwise (`setsid -w`) the size has to be looked at again now and then.
  bool signalsResize() const { return signalsResize_; }

  // What signals have reported since the last call.
  struct Events {
    bool breakRequested = false;  // SIGINT: from outside, or the Linux console's BREAK
    bool resized = false;         // SIGWINCH
    bool resumed = false;         // back from a stop, or not held: take it again and paint it all
  };
  Events takeEvents();
  // Becomes readable when a signal has reported something.
  int wakeFd() const;
  int inputFd() const { return inputFd_; }

  // While the break key is watched, SIGINT is the break request; otherwise it ends the
  // program as SIGTERM does.
  void watchBreak(bool watching);

  // What the signal handlers share with the program (defined with them).
  struct State;

 private:
  void waitForForeground();
  std::unique_ptr<State> state_;
  int inputFd_;
  bool signalsResize_;
};

}  // namespace terminal
