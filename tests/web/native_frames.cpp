// SPDX-License-Identifier: MIT
// web_native_frames KEYS: the program's picture, drawn by the window's renderer with the
// system's fonts, once it has taken every key of KEYS (one byte a key, each at a wait of
// its own; byte 28, Ctrl-\, is the break) and waits for the next, or once it has ended. The
// picture goes to standard output as RGBA bytes, 640 x 350, for the browser tests to
// compare the canvas with.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "window/font.h"
#include "window/renderer.h"

namespace {

constexpr unsigned char kBreakByte = 28;

[[noreturn]] void writePicture(const console::ScreenState& screen, const window::Font& font) {
  window::Picture picture{};
  window::renderPicture(screen, font, picture);
  std::vector<unsigned char> rgba;
  rgba.reserve(picture.size() * 4);
  for (const std::uint8_t index : picture) {
    const console::Rgb colour = console::toRgb(screen.palette[index & 15]);
    rgba.insert(rgba.end(), {colour.red, colour.green, colour.blue, 0xFF});
  }
  std::fwrite(rgba.data(), 1, rgba.size(), stdout);
  std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

class ScriptedPlatform final : public console::Platform {
 public:
  ScriptedPlatform(std::string keys, const window::Font& font)
      : keys_(std::move(keys)), font_(font) {}

  bool canShowTextMode() override { return true; }
  bool startsInTextMode() override { return false; }
  void enterTextMode() override {}
  void present(const console::ScreenState& screen) override { shown_ = screen; }
  void beforeClear(const console::ScreenState&) override {}
  void leaveTextMode(const console::ScreenState& last) override { writePicture(last, font_); }
  void beep() override {}
  void collectKeys(console::KeySink& sink) override {
    if (next_ == keys_.size()) writePicture(*shown_, font_);
    const auto key = static_cast<unsigned char>(keys_[next_++]);
    if (key == kBreakByte) {
      sink.pressBreak();
    } else {
      sink.pressKey(console::KeyPress::character(key));
    }
  }
  void pause(console::KeySink&, std::chrono::milliseconds) override {}
  void startWatchingBreak() override {}
  void stopWatchingBreak() override {}

 private:
  std::string keys_;
  std::size_t next_ = 0;
  const window::Font& font_;
  std::optional<console::ScreenState> shown_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "use: web_native_frames KEYS\n";
    return 2;
  }
  const window::Font font = window::loadSystemFont();
  ScriptedPlatform platform(argv[1], font);
  app::runProgram(platform);
  return 1;
}
