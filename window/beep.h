// SPDX-License-Identifier: MIT
#pragma once
// The bell: a short tone through SDL audio. Without an audio device it is silent.

#include <SDL2/SDL.h>

namespace window {

class Beeper {
 public:
  Beeper();
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Starts the tone; the call returns at once.
  void beep();
  // Handles the event that says a tone has played out; true when it was that event.
  bool handle(const SDL_Event& event);

 private:
  void closeDevice();

  bool audioReady_ = false;  // the audio subsystem started
  bool failed_ = false;      // no audio here: every beep is silent
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec obtainedFormat_{};
  Uint32 doneEvent_ = 0;  // registered event type: a tone has played out
  SDL_TimerID timer_ = 0;
};

}  // namespace window
