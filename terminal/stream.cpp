// SPDX-License-Identifier: MIT
#include "terminal/stream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "console/code_page_437.h"
#include "console/console.h"
#include "output/write_all.h"

namespace terminal {

using console::kColumns;
using console::kRows;

namespace {

bool isBlank(std::uint8_t code) {
  return code == 0 || code == ' ';
}

}  // namespace

// Keeps what the decoder gives, in order.
class StreamPlatform::Recorder final : public console::KeySink {
 public:
  explicit Recorder(std::deque<Decoded>& decoded) : decoded_(decoded) {}
  void pressKey(console::KeyPress key) override { decoded_.push_back(Decoded{false, key}); }
  void pressBreak() override { decoded_.push_back(Decoded{true, {}}); }
  void endOfInput() override {}

 private:
  std::deque<Decoded>& decoded_;
};

std::string pageText(const console::ScreenState& screen) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    int last = kColumns;
    while (last > 0 && isBlank(screen.at(row, last).code)) --last;
    for (int column = 1; column <= last; ++column) {
      console::appendUtf8(text, console::kCodePage437[screen.at(row, column).code]);
    }
    text += '\n';
  }
  return text;
}

StreamPlatform::StreamPlatform(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {
  // A reader that stops early (`| head`) must not kill the program: its writes then fail
  // quietly (EPIPE), and the keys still run it to its end, report and exit status included.
  std::signal(SIGPIPE, SIG_IGN);
}

void StreamPlatform::writePage(const console::ScreenState& screen) {
  const bool empty = std::all_of(screen.cells.begin(), screen.cells.end(),
                                 [](const console::Cell& cell) { return isBlank(cell.code); });
  if (empty) return;
  std::string out = pageWritten_ ? "\f\n" : "";
  out += pageText(screen);
  const int error = output::writeAll(outputFd_, out, -1);
  pageWritten_ = true;
  // A reader that has quit (EPIPE) is no failure of the run; a full disk or a closed output is.
  if (error != 0 && error != EPIPE) {
    throw console::ProgramEnd{
        1, std::string("attenuator: cannot write the output: ") + std::strerror(error)};
  }
}

void StreamPlatform::beforeClear(const console::ScreenState& screen) {
  writePage(screen);
}

void StreamPlatform::leaveTextMode(const console::ScreenState& last) {
  writePage(last);
}

std::string StreamPlatform::withEnterForLineEnds(std::string_view bytes) {
  std::string keys;
  keys.reserve(bytes.size());
  for (const char byte : bytes) {
    // The line feed of "\r\n" belongs to the Enter before it, also across two reads.
    if (byte == '\n') {
      if (!afterCarriageReturn_) keys += '\r';
    } else {
      keys += byte;
    }
    afterCarriageReturn_ = byte == '\r';
  }
  return keys;
}

bool StreamPlatform::deliverDecoded(console::KeySink& sink) {
  bool keyGiven = false;
  bool given = false;
  while (!decoded_.empty()) {
    const Decoded next = decoded_.front();
    if (next.isBreak && keyGiven) break;
    decoded_.pop_front();
    given = true;
    if (next.isBreak) {
      sink.pressBreak();
    } else {
      sink.pressKey(next.key);
      keyGiven = true;
    }
  }
  return given;
}

void StreamPlatform::collectKeys(console::KeySink& sink) {
  if (deliverDecoded(sink)) return;  // false only when nothing was kept
  if (ended_) {
    sink.endOfInput();
    return;
  }
  pollfd in{inputFd_, POLLIN, 0};
  const int ready = ::poll(&in, 1, -1);
  if (ready < 0 && errno == EINTR) return;
  // A modest chunk: the console reads keys at its own pace, and its queue has bounds.
  char bytes[256];
  const ssize_t count = ready > 0 ? ::read(inputFd_, bytes, sizeof bytes) : -1;
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // Only the end of the input ends the keys; an input that cannot be read (a folder, a closed
  // descriptor, a failing disk) must not pass for an empty script that ran well.
  if (count < 0) {
    throw console::ProgramEnd{
        1, std::string("attenuator: cannot read the keys: ") + std::strerror(errno)};
  }
  Recorder recorder(decoded_);
  if (count > 0) {
    decoder_.feed(withEnterForLineEnds(std::string_view(bytes, static_cast<std::size_t>(count))),
                  recorder);
  } else {
    decoder_.finish(recorder);
    ended_ = true;
  }
  deliverDecoded(sink);
  if (ended_ && decoded_.empty()) sink.endOfInput();
}

}  // namespace terminal
