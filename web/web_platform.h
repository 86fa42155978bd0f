// SPDX-License-Identifier: MIT
#pragma once
// The console's platform in a browser page: the 640 x 350 picture handed to the page as RGBA
// pixels for its canvas and its rows as text for the page's mirror, keys from the page's
// keydown events, the bell through the page.
// Waiting for a key or for a pause returns to the browser (Asyncify) and uses no CPU.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

#include "console/platform.h"
#include "window/font.h"
#include "window/renderer.h"

namespace web {

// The glyphs of the system's console fonts, turned into data when the page was built.
extern const window::Font kBundledFont;

// The picture as the bytes of an ImageData: red, green, blue, alpha for each pixel.
void rgbaPicture(const window::Picture& picture, const console::Palette& palette,
                 std::uint32_t* pixels);

class WebPlatform final : public console::Platform {
 public:
  bool canShowTextMode() override { return true; }
  bool startsInTextMode() override { return false; }
  void enterTextMode() override {}
  void present(const console::ScreenState& screen) override;
  void beforeClear(const console::ScreenState&) override {}
  // The last picture and its text stay on the page: an error report is read there.
  void leaveTextMode(const console::ScreenState& last) override;
  void beep() override;
  void collectKeys(console::KeySink& sink) override;
  void pause(console::KeySink& sink, std::chrono::milliseconds length) override;
  void startWatchingBreak() override {}
  void stopWatchingBreak() override {}

 private:
  // Hands every key event the page has queued to `sink`; false when there was none.
  bool takeKeys(console::KeySink& sink);

  std::optional<console::ScreenState> shown_;
  const console::ScreenState* screen_ = nullptr;
  window::Picture picture_{};
  std::array<std::uint32_t, window::kPictureWidth * window::kPictureHeight> pixels_{};
};

}  // namespace web
