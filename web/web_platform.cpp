// SPDX-License-Identifier: MIT
#include "web/web_platform.h"

#include <emscripten.h>

#include <string>
#include <string_view>

#include "console/code_page_437.h"
#include "web/browser_keys.h"

// The page's side (web/classic.js) keeps the queue of keydown events and the canvas.
// The JavaScript is kept out of clang-format's reach, which would space out its operators,
// and out of clang-tidy's, which would read it as C++.
// NOLINTBEGIN
// clang-format off
EM_ASYNC_JS(void, waitForKeys, (), { await Module.classicPage.nextKeyEvent(); });
EM_ASYNC_JS(void, waitForTime, (int milliseconds), { await Module.classicPage.sleep(milliseconds); });
// Writes the oldest queued event into `buffer` as key, code and modifiers ("a\tKeyA\t0000":
// Shift, Ctrl, Alt, AltGr) and returns 1, or returns 0 when none is queued.
EM_JS(int, takeKeyEvent, (char* buffer, int size), {
  const event = Module.classicPage.takeKeyEvent();
  if (!event) return 0;
  stringToUTF8(event, buffer, size);
  return 1;
});
EM_JS(void, showPicture, (const void* pixels, int width, int height, int border), {
  Module.classicPage.showPicture(HEAPU8.subarray(pixels, pixels + width * height * 4), width,
                                 height, border);
});
EM_JS(void, ringBell, (), { Module.classicPage.beep(); });
// The screen's 25 rows as text, '\n' between them, for the page's text mirror.
EM_JS(void, showScreenText, (const char* text), { Module.classicPage.showText(UTF8ToString(text)); });
// clang-format on
// NOLINTEND

namespace web {

namespace {

constexpr std::uint32_t rgba(console::Rgb colour) {
  // Little-endian: the first byte in memory is red.
  return 0xFF000000u | std::uint32_t{colour.blue} << 16 | std::uint32_t{colour.green} << 8 |
         colour.red;
}

// "a\tKeyA\t1000": the fields of one queued event.
std::optional<KeyAction> actionOf(std::string_view text) {
  const std::size_t first = text.find('\t');
  const std::size_t second = text.find('\t', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  const std::string_view flags = text.substr(second + 1);
  if (flags.size() != 4) return std::nullopt;
  return keyAction(BrowserKey{.key = text.substr(0, first),
                              .code = text.substr(first + 1, second - first - 1),
                              .shift = flags[0] == '1',
                              .ctrl = flags[1] == '1',
                              .alt = flags[2] == '1',
                              .altGraph = flags[3] == '1'});
}

// The rows as a screen reader reads them: each row's characters without its trailing blanks.
std::string screenText(const console::ScreenState& screen) {
  std::string text;
  for (int row = 1; row <= console::kRows; ++row) {
    std::string line;
    for (int column = 1; column <= console::kColumns; ++column) {
      console::appendUtf8(line, console::kCodePage437[screen.at(row, column).code]);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 1) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

void rgbaPicture(const window::Picture& picture, const console::Palette& palette,
                 std::uint32_t* pixels) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = rgba(console::toRgb(palette[i]));
  for (std::size_t i = 0; i < picture.size(); ++i) pixels[i] = colours[picture[i] & 15];
}

void WebPlatform::present(const console::ScreenState& screen) {
  screen_ = &screen;
  if (shown_ && shown_->cells == screen.cells && shown_->palette == screen.palette &&
      shown_->borderColour == screen.borderColour) {
    return;
  }
  shown_ = screen;
  window::renderPicture(screen, kBundledFont, picture_);
  rgbaPicture(picture_, screen.palette, pixels_.data());
  const console::Rgb border = console::toRgb(screen.borderColour);
  showPicture(pixels_.data(), window::kPictureWidth, window::kPictureHeight,
              border.red << 16 | border.green << 8 | border.blue);
}

void WebPlatform::beep() {
  ringBell();
}

bool WebPlatform::takeKeys(console::KeySink& sink) {
  // A key value is a few characters; a longer one is not a key the PC has.
  char buffer[96];
  bool taken = false;
  while (takeKeyEvent(buffer, sizeof buffer) == 1) {
    taken = true;
    const std::optional<KeyAction> action = actionOf(buffer);
    if (!action) continue;
    if (action->kind == KeyAction::Kind::Break) {
      sink.pressBreak();
    } else {
      sink.pressKey(action->key);
    }
  }
  return taken;
}

void WebPlatform::leaveTextMode(const console::ScreenState& last) {
  present(last);
  showScreenText(screenText(last).c_str());
}

void WebPlatform::collectKeys(console::KeySink& sink) {
  if (takeKeys(sink)) return;
  // The page's text of the screen follows at each wait for a key, not at each picture.
  if (screen_ != nullptr) showScreenText(screenText(*screen_).c_str());
  waitForKeys();
  takeKeys(sink);
}

void WebPlatform::pause(console::KeySink& sink, std::chrono::milliseconds length) {
  if (screen_ != nullptr) present(*screen_);  // what was printed before the pause is seen
  waitForTime(static_cast<int>(length.count()));
  takeKeys(sink);
}

}  // namespace web
