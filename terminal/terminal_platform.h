// SPDX-License-Identifier: MIT
#pragma once
// The console's platform on a Linux terminal: the picture through the presenter, keys through
// the decoder, the bell, and the terminal given back however the program ends.

#include <chrono>
#include <optional>

#include "console/platform.h"
#include "terminal/key_decoder.h"
#include "terminal/presenter.h"
#include "terminal/terminal.h"

namespace terminal {

// What the terminal platform takes from the environment.
struct TerminalSettings {
  ColourDepth colourDepth = ColourDepth::Direct;
  Charset charset = Charset::Utf8;
  std::chrono::milliseconds escTimeout{40};
  bool kittyKeys = true;
  // False for TERM=dumb and for no TERM at all: such a terminal cannot show the screen.
  bool placesCursor = true;

  // From TERM, COLORTERM, the locale variables and ESCDELAY (milliseconds, for slow links).
  static TerminalSettings fromEnvironment();
};

class TerminalPlatform final : public console::Platform {
 public:
  // On `terminal`, which main owns and which outlives the platform.
  TerminalPlatform(Terminal& terminal, const TerminalSettings& settings);

  void enterTextMode() override;
  void present(const console::ScreenState& screen) override;
  void leaveTextMode(const console::ScreenState&) override { terminal_.restore(); }
  void beep() override;
  void collectKeys(console::KeySink& sink) override;
  void pause(console::KeySink& sink, std::chrono::milliseconds length) override;
  void startWatchingBreak() override { terminal_.watchBreak(true); }
  void stopWatchingBreak() override { terminal_.watchBreak(false); }

 private:
  // Acts on what signals reported: the break request, a new size, a return from a stop.
  void takeSignalEvents(console::KeySink& sink);
  using Clock = std::chrono::steady_clock;
  // Delivers what arrives until something is delivered, the terminal is gone, or `deadline`
  // (when there is one) has passed.
  void collectKeysUntil(console::KeySink& sink, std::optional<Clock::time_point> deadline);
  int pollTimeout(std::optional<Clock::time_point> deadline, Clock::time_point now) const;
  void show(const console::ScreenState& screen);
  // Whether the size must be looked at on every wake: no SIGWINCH tells of a change that the
  // picture waits for, or none comes at all.
  bool mustWatchSize() const { return presenter_.tooSmall() || !terminal_.signalsResize(); }

  Terminal& terminal_;
  Presenter presenter_;
  KeyDecoder decoder_;
  // The picture last presented, painted again after a resize or a stop. It is the console's
  // own screen, which lives as long as the program.
  const console::ScreenState* lastScreen_ = nullptr;
  bool gone_ = false;  // the terminal hung up or reported the end of its input
  std::chrono::steady_clock::time_point lastPoll_ = std::chrono::steady_clock::now();
};

}  // namespace terminal
