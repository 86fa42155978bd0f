// SPDX-License-Identifier: MIT
#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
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

PtyProgram::PtyProgram(const PtyOptions& options) {
  std::vector<std::string> command = options.command;
  if (command.empty()) {
    const char* binary = std::getenv("ATTENUATOR_BINARY");
    if (binary == nullptr || *binary == '\0') {
      ADD_FAILURE() << "ATTENUATOR_BINARY is not set: run these tests through ctest";
      return;
    }
    command.emplace_back(binary);
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (::openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  ::tcgetattr(terminal_, &startSettings);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);

  // Everything the child needs is made before the fork.
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(name + ("=" + std::string(value)));
  }
  for (const std::string& entry : options.environment) {
    const std::size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals) + "=";
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    if (equals != std::string::npos) environment.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::setsid();
    if (options.controllingTerminal) ::ioctl(terminal_, TIOCSCTTY, 0);
    ::dup2(terminal_, 0);
    ::dup2(terminal_, 1);
    ::dup2(terminal_, 2);
    ::close(terminal_);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : options.blockedSignals) sigaddset(&blocked, signal);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

PtyProgram::~PtyProgram() {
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
    readOutput();
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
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
    return ::ioctl(terminal_, FIONREAD, &unread) == 0 && unread == 0;
  });
}

bool PtyProgram::goToFirstEntry() {
  if (!waitForText("Press any key to start.")) return false;
  type(" ");
  if (!waitForText("Enter P for PI-network attenuator")) return false;
  type("t");
  return waitForText("Enter power IN  ? ");
}

bool PtyProgram::ended() {
  if (!ended_ && pid_ > 0 && ::wait4(pid_, &status, WNOHANG, &usage) == pid_) ended_ = true;
  return ended_;
}

bool PtyProgram::waitForEnd(std::chrono::milliseconds limit) {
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
  master_ = -1;
  ::close(terminal_);
  terminal_ = -1;
}

double PtyProgram::cpuSeconds() const {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

termios PtyProgram::settingsNow() const {
  termios now{};
  ::tcgetattr(terminal_, &now);
  return now;
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

}  // namespace testing_support
