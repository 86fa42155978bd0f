#include "platform/stream.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "console/code_page_437.h"

namespace platform {

using console::kColumns;
using console::kRows;

namespace {

bool isBlank(std::uint8_t code) {
  return code == 0 || code == ' ';
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (!(written < 0 && errno == EINTR)) {
      return;  // nobody reads the pages any more; the keys still run the program to its end
    }
  }
}

}  // namespace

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
  // quietly, and the keys still run it to its end, report and exit status included.
  std::signal(SIGPIPE, SIG_IGN);
}

void StreamPlatform::writePage(const console::ScreenState& screen) {
  const bool empty = std::all_of(screen.cells.begin(), screen.cells.end(),
                                 [](const console::Cell& cell) { return isBlank(cell.code); });
  if (empty) return;
  std::string out = pageWritten_ ? "\f\n" : "";
  out += pageText(screen);
  writeAll(outputFd_, out);
  pageWritten_ = true;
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

void StreamPlatform::collectKeys(console::KeySink& sink) {
  if (ended_) {
    sink.endOfInput();
    return;
  }
  pollfd in{inputFd_, POLLIN, 0};
  const int ready = ::poll(&in, 1, -1);
  if (ready == 0 || (ready < 0 && errno == EINTR)) return;
  // A modest chunk: the console reads keys at its own pace, and its queue has bounds.
  char bytes[256];
  const ssize_t count = ready > 0 ? ::read(inputFd_, bytes, sizeof bytes) : -1;
  if (count > 0) {
    decoder_.feed(withEnterForLineEnds(std::string_view(bytes, static_cast<std::size_t>(count))),
                  sink);
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  decoder_.finish(sink);
  ended_ = true;
  sink.endOfInput();
}

}  // namespace platform
