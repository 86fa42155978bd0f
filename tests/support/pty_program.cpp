// SPDX-License-Identifier: MIT
#include "tests/support/pty_program.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace testing_support {

using Clock = std::chrono::steady_clock;

// Takes over the descriptors and the process, which the destructor gives up again. A failed launch
// does not throw: it is recorded as a test failure, and started() then gives false.
PtyProgram::PtyProgram(const PtyOptions& options) {
  const PtyLaunch launch = launchOnPty(options);
  master_ = launch.master;
  terminal_ = launch.terminal;
  pid_ = launch.pid;
  startSettings = launch.startSettings;
  if (!launch.error.empty()) ADD_FAILURE() << launch.error;
}

PtyProgram::~PtyProgram() {
  // Once ended() has reaped the process its number may belong to another one, so no signal may be
  // sent to it. The wait after the kill keeps a zombie from staying behind.
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (terminal_ >= 0) ::close(terminal_);
}

void PtyProgram::readOutput() {
  if (master_ < 0) return;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    // The master is non-blocking, so an empty queue gives -1 here instead of a wait. An error or
    // the end of the output stops the loop in the same way.
    if (count <= 0) return;
    screen.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
  }
}

void PtyProgram::type(std::string_view bytes) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds{30};
  while (!bytes.empty() && Clock::now() < deadline) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) break;
    // Waits for output as well as for room: a program stuck on a full output queue may take no
    // input, and reading between the writes lets both sides go on.
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    ::poll(&fd, 1, 100);
    readOutput();
  }
  EXPECT_TRUE(bytes.empty()) << bytes.size() << " bytes could not be typed";
}

bool PtyProgram::waitUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    // Reading first lets the condition see the newest screen, and testing it before the deadline
    // gives it one try even with a limit of zero.
    readOutput();
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    // The short wait also serves conditions that no output announces, such as the end of the
    // process. After hangUp the descriptor is -1, which poll ignores, so this just sleeps 20 ms.
    pollfd fd{master_, POLLIN, 0};
    ::poll(&fd, 1, 20);
  }
}

bool PtyProgram::waitForOutput(std::string_view text, std::size_t from) {
  return waitUntil([&] { return output().find(text, from) != std::string::npos; });
}

bool PtyProgram::waitUntilInputTaken() {
  return waitUntil([this] {
    int unread = 0;
    // Asked on the program's side, whose queue holds what was typed and not yet read. A failing
    // call counts as not taken, so the wait runs on to its limit.
    return ::ioctl(terminal_, FIONREAD, &unread) == 0 && unread == 0;
  });
}

bool PtyProgram::goToFirstEntry() {
  // Each key is sent only once its prompt is on the screen, and the first prompt that fails to
  // come ends the walk with false.
  if (!waitForText("Press any key to start.")) return false;
  type(" ");
  if (!waitForText("Enter P for PI-network attenuator")) return false;
  type("t");
  return waitForText("Enter power IN  ? ");
}

bool PtyProgram::ended() {
  // A process can be reaped only once, so ended_ stops further calls and status and usage keep
  // what the one successful wait stored.
  if (!ended_ && pid_ > 0 && ::wait4(pid_, &status, WNOHANG, &usage) == pid_) ended_ = true;
  return ended_;
}

bool PtyProgram::waitForEnd(std::chrono::milliseconds limit) {
  // The program may write between waitUntil's last read and its own end, so one more read fetches
  // that rest.
  return waitUntil([this] { return ended(); }, limit) && (readOutput(), true);
}

void PtyProgram::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyProgram::hangUp() {
  ::close(master_);
  // With -1 readOutput returns at once, and the destructor does not close a number that may be in
  // use again.
  master_ = -1;
  ::close(terminal_);
  terminal_ = -1;
}

double PtyProgram::cpuSeconds() const {
  // Zero until ended() has filled usage. With 250000 microseconds of user and 150000 of system
  // time it gives 0.4.
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

termios PtyProgram::settingsNow() const {
  termios now{};
  ::tcgetattr(terminal_, &now);
  return now;
}

bool sameSettings(const termios& a, const termios& b) {
  // Compared field by field, so the speeds and the other control characters may differ.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

}  // namespace testing_support
