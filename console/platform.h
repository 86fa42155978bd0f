// SPDX-License-Identifier: MIT
#pragma once
// The seam between the console model and the machine it runs on: a display that is handed
// the cell grid, a key source, the bell. The Linux terminal and the scripted stream live in
// terminal/, the window in window/; tests plug in an in-memory one. Where a real platform has
// nothing to say, the base answers for it.

#include <chrono>

#include "console/key_press.h"
#include "console/screen_state.h"

namespace console {

class Platform {
 public:
  virtual ~Platform() = default;

  // Display.
  // Whether the display can show the 80 x 25, 16-colour text picture at all.
  virtual bool canShowTextMode() { return true; }
  // Whether the display was already showing that picture when the program started.
  virtual bool startsInTextMode() { return false; }
  virtual void enterTextMode() = 0;
  // Shows the picture as it stands; called whenever the program waits. A frame identical
  // to the last one shown costs nothing.
  virtual void present(const ScreenState& screen) = 0;
  // The picture is about to be cleared (a page of output is complete).
  virtual void beforeClear(const ScreenState& /*screen*/) {}
  // Brings back the display of the start; `last` is the final picture before it goes.
  virtual void leaveTextMode(const ScreenState& last) = 0;

  // Beep: the bell code typed into an entry line.
  virtual void beep() = 0;

  // Keyboard. Moves every key press that has arrived into `sink`, with the break request and
  // the end of input; when nothing has, sleeps until something does. It may come back with
  // nothing delivered (after a resize it has painted again, say), but never because a timer
  // of the caller's ran out: the console has none.
  virtual void collectKeys(KeySink& sink) = 0;
  // The pause after the attenuation line: about `length` of time in which keys typed meanwhile
  // are kept for later. A scripted run takes no time.
  virtual void pause(KeySink& sink, std::chrono::milliseconds length) = 0;
  // While the break is watched, the platform's own interrupt (SIGINT in a terminal) is the
  // break request rather than an end; a platform without one has nothing to do.
  virtual void startWatchingBreak() {}
  virtual void stopWatchingBreak() {}
};

}  // namespace console
