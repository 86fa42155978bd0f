#pragma once
// A virtual X display (Xvfb) of its own and the built program started on it, for the window's
// end-to-end tests and its benchmark. Each waits with a deadline, never for ever.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Runs a shell command and gives its standard output.
inline std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  ::pclose(pipe);
  return output;
}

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
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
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

// A program started with DISPLAY set, its standard error kept in a file; killed if still
// running when the object goes.
class DisplayProgram {
 public:
  DisplayProgram(const std::string& display, const std::vector<std::string>& arguments)
      : errorFile_("/tmp/attenuator-window-" + std::to_string(::getpid()) + "-" +
                   std::to_string(++counter()) + ".err") {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("DISPLAY", display.c_str(), 1);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, STDIN_FILENO);
      const int err = ::open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(err, STDERR_FILENO);
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~DisplayProgram() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::remove(errorFile_.c_str());
  }
  DisplayProgram(const DisplayProgram&) = delete;
  DisplayProgram& operator=(const DisplayProgram&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the program has ended, within `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() >= deadline) {
        break;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return status_;
  }
  std::string standardError() const { return commandOutput("cat " + errorFile_); }

 private:
  static int& counter() {
    static int value = 0;
    return value;
  }
  pid_t pid_ = -1;
  std::string errorFile_;
  std::optional<int> status_;
};

// The id of the window titled `title` on the display, waiting up to 20 s for it; empty if none.
inline std::string findWindow(const XvfbDisplay& display, const std::string& title) {
  std::string id = display.run("timeout 20 xdotool search --sync --name '^" + title + "$'");
  const std::size_t end = id.find('\n');
  return end == std::string::npos ? id : id.substr(0, end);
}

}  // namespace testing_support
