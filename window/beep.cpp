// SPDX-License-Identifier: MIT
#include "window/beep.h"

#include <cmath>
#include <vector>

namespace window {

namespace {

constexpr int kToneHertz = 800;
constexpr int kToneMilliseconds = 200;
// The device is closed this long after a tone starts: an open device's thread keeps waking
// up to play silence, so none stays open while the program waits for keys.
constexpr Uint32 kCloseAfterMilliseconds = 400;

Uint32 postDone(Uint32, void* param) {
  SDL_Event event{};
  event.type = *static_cast<Uint32*>(param);
  SDL_PushEvent(&event);
  return 0;  // once
}

}  // namespace

Beeper::Beeper() : doneEvent_(SDL_RegisterEvents(1)) {}

Beeper::~Beeper() {
  if (timer_ != 0) SDL_RemoveTimer(timer_);
  closeDevice();
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

void Beeper::closeDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Beeper::beep() {
  if (failed_ || doneEvent_ == static_cast<Uint32>(-1)) return;
  if (!audioReady_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) {
      failed_ = true;
      return;
    }
    audioReady_ = true;
  }
  if (device_ == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtainedFormat_, 0);
    if (device_ == 0) return;  // no device now; perhaps at the next beep
  }
  // A square wave at a moderate level, as a PC speaker gives it.
  const int samples = obtainedFormat_.freq * kToneMilliseconds / 1000;
  std::vector<Sint16> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const bool high = (i * 2 * kToneHertz / obtainedFormat_.freq) % 2 == 0;
    tone[static_cast<std::size_t>(i)] = high ? 6000 : -6000;
  }
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(device_, 0);
  if (timer_ != 0) SDL_RemoveTimer(timer_);
  timer_ = SDL_AddTimer(kCloseAfterMilliseconds, postDone, &doneEvent_);
}

bool Beeper::handle(const SDL_Event& event) {
  if (event.type != doneEvent_) return false;
  timer_ = 0;
  closeDevice();
  return true;
}

}  // namespace window
