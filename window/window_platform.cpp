// SPDX-License-Identifier: MIT
#include "window/window_platform.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "window/keys.h"
#include "window/x11_errors.h"

namespace window {

using console::KeySink;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int defaultScale(int usableWidth, int usableHeight) {
  const int across = usableWidth * 9 / 10 / kPictureWidth;
  const int down = usableHeight * 9 / 10 / kPictureHeight;
  return std::max(1, std::min(across, down));
}

namespace {

// The desktop's display servers named by the environment: X11, then Wayland. SDL would
// otherwise fall back to drawing nowhere. SDL_VIDEODRIVER, when set, chooses instead.
std::string displayDrivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return "";
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
  if (std::getenv("WAYLAND_DISPLAY") != nullptr)
    drivers += drivers.empty() ? "wayland" : ",wayland";
  if (drivers.empty())
    throw NoDisplay("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  return drivers;
}

}  // namespace

WindowPlatform::SdlSession::SdlSession() {
  const std::string drivers = displayDrivers();
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  // Before SDL starts, so that SDL keeps this handler under its own and puts it back when it
  // closes its connections, which is when such an error is read.
  ignoreLateWakeUpsToGoneWindows();
  // SIGINT, SIGTERM and the other ending signals end the program by that signal (128 + n for
  // the shell), as in the terminal; SDL would otherwise turn the first two into a quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw NoDisplay(std::string("no display to open a window on (") + SDL_GetError() + ")");
  }
}

WindowPlatform::WindowPlatform(const Font& font, std::optional<int> scale) : font_(font) {
  if (scale) {
    scale_ = *scale;
  } else {
    SDL_Rect usable{};
    scale_ = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? defaultScale(usable.w, usable.h) : 1;
  }
}

WindowPlatform::~WindowPlatform() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void WindowPlatform::enterTextMode() {
  if (window_ != nullptr) return;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // On X11 SDL's renderer writes straight into the window's image; Wayland has no such image,
  // and there SDL keeps its own way of showing the window's pixels.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  window_ = SDL_CreateWindow("attenuator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale_, kPictureHeight * scale_, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    throw NoDisplay(std::string("cannot open a window (") + SDL_GetError() + ")");
  }
  SDL_SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
  watchForDestruction(window_);
  // A small picture scaled by whole numbers needs no graphics card: SDL's own renderer draws
  // it exactly, the same on every display, with no driver threads.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    throw NoDisplay(std::string("cannot draw in the window (") + SDL_GetError() + ")");
  }
  // Whatever the window's size, the picture is shown at the largest whole scale that fits,
  // centred, with the border colour around it.
  SDL_RenderSetLogicalSize(renderer_, kPictureWidth, kPictureHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kPictureWidth, kPictureHeight);
  if (texture_ == nullptr) {
    throw NoDisplay(std::string("cannot draw in the window (") + SDL_GetError() + ")");
  }
  SDL_StartTextInput();
}

void WindowPlatform::present(const console::ScreenState& screen) {
  screen_ = &screen;
  if (window_ == nullptr) return;
  if (shown_ && shown_->cells == screen.cells && shown_->palette == screen.palette &&
      shown_->borderColour == screen.borderColour) {
    return;
  }
  shown_ = screen;
  renderPicture(screen, font_, picture_);
  draw();
}

void WindowPlatform::draw() {
  if (!shown_ || renderer_ == nullptr) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const PaletteColours colours = paletteColours(shown_->palette);
  if (pitch == kPictureWidth * 4) {
    colourPicture(picture_, colours, static_cast<std::uint32_t*>(pixels));
  } else {
    for (int y = 0; y < kPictureHeight; ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < kPictureWidth; ++x) line[x] = colours[picture_[y * kPictureWidth + x]];
    }
  }
  SDL_UnlockTexture(texture_);
  const console::Rgb border = console::toRgb(shown_->borderColour);
  SDL_SetRenderDrawColor(renderer_, border.red, border.green, border.blue, 0xFF);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void WindowPlatform::handle(const SDL_Event& event, KeySink* sink) {
  if (beeper_.handle(event)) return;
  // A window destroyed by another client ends the program as closing it does.
  if (!closed_ && ownWindowDestroyed(event)) {
    closed_ = true;
    if (sink != nullptr) {
      sink->pressBreak();
      sink->endOfInput();
    }
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
        break;
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        draw();
      }
      return;
    case SDL_KEYDOWN: {
      if (sink == nullptr || left_) return;
      const std::optional<KeyAction> action =
          keyDownAction(event.key.keysym.sym, event.key.keysym.mod);
      if (!action) return;
      if (action->kind == KeyAction::Kind::Break) {
        sink->pressBreak();
      } else {
        sink->pressKey(action->key);
      }
      return;
    }
    case SDL_TEXTINPUT: {
      // With Ctrl or Alt held the key-down event has given the key press already.
      const Uint16 mods = SDL_GetModState();
      if (sink == nullptr || left_ || ((mods & (KMOD_CTRL | KMOD_ALT)) && !(mods & KMOD_MODE))) {
        return;
      }
      for (const console::KeyPress key : textKeys(event.text.text)) sink->pressKey(key);
      return;
    }
    default:
      return;
  }
  // Closing ends the program as Ctrl-Break does in an entry line: at once, wherever it waits.
  if (sink != nullptr) {
    sink->pressBreak();
    sink->endOfInput();
  }
}

bool WindowPlatform::waitForEvent(SDL_Event& event, std::optional<milliseconds> maxWait) {
  if (!maxWait) return SDL_WaitEvent(&event) == 1;
  return SDL_WaitEventTimeout(
             &event, static_cast<int>(std::max<milliseconds::rep>(
                         1, std::min<milliseconds::rep>(maxWait->count(), 1'000'000)))) == 1;
}

void WindowPlatform::collectKeys(KeySink& sink) {
  collectKeysUntil(sink, std::nullopt);
}

void WindowPlatform::collectKeysUntil(KeySink& sink, std::optional<Clock::time_point> deadline) {
  if (closed_) {
    sink.endOfInput();
    return;
  }
  // Events that have come are taken without a wait, whether they deliver anything or not.
  SDL_Event event;
  bool taken = false;
  for (; SDL_PollEvent(&event) == 1; taken = true) handle(event, &sink);
  if (taken) return;
  std::optional<milliseconds> left;
  if (deadline) {
    left = std::chrono::ceil<milliseconds>(*deadline - Clock::now());
    if (left->count() <= 0) return;
  }
  if (!waitForEvent(event, left)) return;
  handle(event, &sink);
  while (SDL_PollEvent(&event) == 1) handle(event, &sink);
}

void WindowPlatform::pause(KeySink& sink, milliseconds length) {
  if (screen_ != nullptr) present(*screen_);  // what was printed before the pause is seen
  const Clock::time_point end = Clock::now() + length;
  while (Clock::now() < end && !closed_) collectKeysUntil(sink, end);
}

void WindowPlatform::holdPicture(milliseconds length) {
  const Clock::time_point end = Clock::now() + length;
  SDL_Event event;
  for (Clock::time_point now = Clock::now(); now < end && !closed_; now = Clock::now()) {
    if (waitForEvent(event, std::chrono::ceil<milliseconds>(end - now))) handle(event, nullptr);
  }
}

}  // namespace window
