// SPDX-License-Identifier: MIT
#pragma once
// A virtual X display (Xvfb) of its own and the built program started on it, for the window's
// end-to-end tests and its benchmark. Each waits with a deadline, never for ever.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace testing_support {

// An Xvfb server on a free display number, stopped when the object goes.
class XvfbDisplay {
 public:
  XvfbDisplay() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 3);  // Xvfb writes the number it took there
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::dup2(null, STDOUT_FILENO);
      // Without -noreset the server resets when its last client goes, and drops a connection
      // being made meanwhile: the program's, when a search for its window has just ended.
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd in{fds[0], POLLIN, 0};
      if (::poll(&in, 1, 100) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1) break;
      if (c == '\n') {
        name_ = ":" + number;
        break;
      }
      number += c;
    }
    ::close(fds[0]);
  }
  ~XvfbDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // ":99", or empty when the server did not start.
  const std::string& name() const { return name_; }
  // A command run with DISPLAY set to this display.
  std::string run(const std::string& command) const {
    return commandOutput("DISPLAY=" + name_ + " " + command + " 2>/dev/null");
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// How a program is started on `display` as a ChildProcess.
inline ChildOptions onDisplay(const XvfbDisplay& display, std::vector<std::string> arguments) {
  ChildOptions options;
  options.arguments = std::move(arguments);
  options.environment = {"DISPLAY=" + display.name()};
  return options;
}

// The id of the window titled `title` on the display, waiting up to 20 s for it; empty if none.
// Asked every 10 ms: xdotool's own --sync looks only every half second.
inline std::string findWindow(const XvfbDisplay& display, const std::string& title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string id;
  do {
    id = display.run("xdotool search --name '^" + title + "$'");
    if (!id.empty()) break;
    ::usleep(10000);
  } while (std::chrono::steady_clock::now() < deadline);
  const std::size_t end = id.find('\n');
  return end == std::string::npos ? id : id.substr(0, end);
}

}  // namespace testing_support
