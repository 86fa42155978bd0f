// SPDX-License-Identifier: MIT
#include "terminal/terminal_platform.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

namespace terminal {

using console::KeyPress;
using console::KeySink;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kSizeRecheck{400};

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The character set a locale names ("de_DE.ISO-8859-1@euro" names ISO-8859-1); the program
// writes UTF-8 unless the locale names some other one.
Charset charsetOfLocale(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return Charset::Utf8;
  std::string codeset;
  for (char c : locale.substr(dot + 1)) {
    if (c == '@') break;
    if (c != '-' && c != '_') codeset += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return codeset == "utf8" ? Charset::Utf8 : Charset::Ascii;
}

// Counts what passes through to the console's keyboard.
class CountingSink final : public KeySink {
 public:
  explicit CountingSink(KeySink& sink) : sink_(sink) {}
  void pressKey(KeyPress key) override {
    ++delivered;
    sink_.pressKey(key);
  }
  void pressBreak() override {
    ++delivered;
    sink_.pressBreak();
  }
  void endOfInput() override {
    ++delivered;
    sink_.endOfInput();
  }
  int delivered = 0;

 private:
  KeySink& sink_;
};

}  // namespace

TerminalSettings TerminalSettings::fromEnvironment() {
  TerminalSettings settings;
  const std::string_view term = environment("TERM");
  settings.colourDepth = chooseColourDepth(environment("COLORTERM"), term);
  std::string_view locale = environment("LC_ALL");
  if (locale.empty()) locale = environment("LC_CTYPE");
  if (locale.empty()) locale = environment("LANG");
  settings.charset = charsetOfLocale(locale);
  const std::string delay(environment("ESCDELAY"));
  if (!delay.empty()) {
    const long value = std::strtol(delay.c_str(), nullptr, 10);
    settings.escTimeout = milliseconds{std::clamp(value, 5L, 5000L)};
  }
  // The Linux console takes CSI > u for something else and has no Pause report anyway.
  settings.kittyKeys = term != "linux";
  settings.placesCursor = !term.empty() && term != "dumb";
  return settings;
}

TerminalPlatform::TerminalPlatform(Terminal& terminal, const TerminalSettings& settings)
    : terminal_(terminal),
      presenter_(settings.colourDepth, settings.charset),
      decoder_(KeyDecoder::Options{true, settings.escTimeout}) {}

void TerminalPlatform::enterTextMode() {
  terminal_.enter();
  presenter_.resize(terminal_.size());
}

void TerminalPlatform::show(const console::ScreenState& screen) {
  // Read again for every frame: without a controlling terminal no SIGWINCH tells of a change.
  const TerminalSize size = terminal_.size();
  if (size != presenter_.size()) presenter_.resize(size);
  const std::string frame = presenter_.frame(screen);
  if (!frame.empty() && !terminal_.write(frame)) gone_ = true;
}

void TerminalPlatform::present(const console::ScreenState& screen) {
  lastScreen_ = &screen;
  show(screen);
}

void TerminalPlatform::beep() {
  if (!terminal_.write("\a")) gone_ = true;
}

void TerminalPlatform::takeSignalEvents(KeySink& sink) {
  const Terminal::Events events = terminal_.takeEvents();
  if (events.breakRequested) sink.pressBreak();
  if (events.resized) presenter_.resize(terminal_.size());
  if (events.resumed) {
    terminal_.retake();
    presenter_.invalidate();
  }
  if ((events.resized || events.resumed || mustWatchSize()) && lastScreen_ != nullptr) {
    show(*lastScreen_);
  }
}

void TerminalPlatform::collectKeys(KeySink& keyboard) {
  collectKeysUntil(keyboard, std::nullopt);
}

// The poll timeout in milliseconds: -1 (none) unless a timer runs, and the only timers are
// the Esc timeout of a kept sequence, the end of the pause and the next look at the size while
// the too-small message is up or the terminal sends no SIGWINCH.
int TerminalPlatform::pollTimeout(std::optional<Clock::time_point> deadline,
                                  Clock::time_point now) const {
  std::optional<milliseconds> timeout;
  if (deadline) timeout = std::chrono::ceil<milliseconds>(*deadline - now);
  if (decoder_.waitingForTimeout()) {
    timeout = std::min(timeout.value_or(milliseconds::max()), decoder_.timeLeft());
  }
  if (mustWatchSize()) timeout = std::min(timeout.value_or(kSizeRecheck), kSizeRecheck);
  return timeout ? static_cast<int>(std::max(timeout->count(), milliseconds::rep{0})) : -1;
}

void TerminalPlatform::collectKeysUntil(KeySink& keyboard,
                                        std::optional<Clock::time_point> deadline) {
  CountingSink sink(keyboard);
  for (;;) {
    takeSignalEvents(sink);
    if (gone_) {
      decoder_.finish(sink);
      sink.endOfInput();
      return;
    }
    const Clock::time_point now = Clock::now();
    decoder_.wait(std::chrono::duration_cast<milliseconds>(now - lastPoll_), sink);
    lastPoll_ = now;
    if (sink.delivered > 0 || (deadline && now >= *deadline)) return;

    pollfd fds[2] = {{terminal_.inputFd(), POLLIN, 0}, {terminal_.wakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, pollTimeout(deadline, now));
    if (ready < 0) {
      if (errno != EINTR) gone_ = true;
      continue;
    }
    if (fds[0].revents & POLLIN) {
      char bytes[4096];
      const ssize_t count = ::read(terminal_.inputFd(), bytes, sizeof bytes);
      if (count > 0) {
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), sink);
        lastPoll_ = Clock::now();
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone_ = true;  // end of input, EIO after a hang-up
      }
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      gone_ = true;
    }
  }
}

void TerminalPlatform::pause(KeySink& sink, milliseconds length) {
  if (lastScreen_ != nullptr) show(*lastScreen_);
  const Clock::time_point end = Clock::now() + length;
  while (Clock::now() < end && !gone_) collectKeysUntil(sink, end);
}

}  // namespace terminal
