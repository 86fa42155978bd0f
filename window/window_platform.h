// SPDX-License-Identifier: MIT
#pragma once
// The console's platform in a window of its own: the 640 x 350 picture drawn from the screen
// model at an integer scale, keys from the window's key events, the bell through SDL audio.

#include <SDL2/SDL.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "console/platform.h"
#include "window/beep.h"
#include "window/font.h"
#include "window/renderer.h"

namespace window {

// There is no display to open a window on (no X11 or Wayland). `what()` is one line.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The largest whole scale at which the picture fits in 90 % of the usable display area, at
// least 1: 1920 x 1040 usable gives 2.
int defaultScale(int usableWidth, int usableHeight);

class WindowPlatform final : public console::Platform {
 public:
  // Connects to the display; `scale` (1 or more) or, when not given, defaultScale. Throws
  // NoDisplay.
  WindowPlatform(const Font& font, std::optional<int> scale);
  // The window closes only here, so that an error report can stay in view after the end.
  ~WindowPlatform() override;
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  void enterTextMode() override;
  void present(const console::ScreenState& screen) override;
  void leaveTextMode(const console::ScreenState&) override { left_ = true; }
  void beep() override { beeper_.beep(); }
  void collectKeys(console::KeySink& sink) override;
  void pause(console::KeySink& sink, std::chrono::milliseconds length) override;

  // Keeps the last picture in view for `length`, or until the window is closed.
  void holdPicture(std::chrono::milliseconds length);

  // The screen as last shown, if any.
  const std::optional<console::ScreenState>& shownScreen() const { return shown_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  // Handles one event, delivering what it gives to `sink` (none while the picture is held).
  void handle(const SDL_Event& event, console::KeySink* sink);
  // Takes the events that have come; when none has, sleeps in SDL's event wait until the next
  // one (or `deadline`, if any) and takes what has come by then.
  void collectKeysUntil(console::KeySink& sink,
                        std::optional<std::chrono::steady_clock::time_point> deadline);
  // Sleeps in SDL's event wait until an event comes or `maxWait` (if any) has passed.
  static bool waitForEvent(SDL_Event& event, std::optional<std::chrono::milliseconds> maxWait);
  void draw();

  // SDL for as long as the platform lives: started first, shut down after everything else.
  // SDL counts its starts, so two platforms (in a test) do not shut each other's down.
  struct SdlSession {
    SdlSession();  // throws NoDisplay
    ~SdlSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
  };

  SdlSession sdl_;
  const Font& font_;
  int scale_ = 1;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Beeper beeper_;
  std::optional<console::ScreenState> shown_;
  // The console's screen, as last handed to present; it lives as long as the program.
  const console::ScreenState* screen_ = nullptr;
  Picture picture_{};
  bool closed_ = false;  // the window's close button was pressed, or the program was told to quit
  bool left_ = false;    // the program has ended
};

}  // namespace window
