// SPDX-License-Identifier: MIT
#include "tests/support/pty_launch.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Makes a pseudo-terminal of the asked size, prepares the argument and environment arrays, then
// forks and runs the command on it. A failure up to the fork comes back as text in the result's
// error, while a failed exec shows only as the child's exit status 127. The caller owns the
// descriptors and the process that come back: it has to close the first and reap the second.
extern char** environ;

namespace testing_support {

PtyLaunch launchOnPty(const PtyOptions& options) {
  PtyLaunch launch;
  std::vector<std::string> command = options.command;
  if (command.empty()) {
    const char* binary = std::getenv("ATTENUATOR_BINARY");
    if (binary == nullptr || *binary == '\0') {
      launch.error = "ATTENUATOR_BINARY is not set: run these tests through ctest";
      return launch;
    }
    command.emplace_back(binary);
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (::openpty(&launch.master, &launch.terminal, nullptr, nullptr, &size) != 0) {
    launch.error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return launch;
  }
  ::tcgetattr(launch.terminal, &launch.startSettings);
  ::fcntl(launch.master, F_SETFL, ::fcntl(launch.master, F_GETFL) | O_NONBLOCK);
  ::fcntl(launch.master, F_SETFD, FD_CLOEXEC);

  // Everything the child needs is made before the fork.
  std::vector<std::string> environment;
  if (options.inheritEnvironment) {
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  } else {
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name)) {
        environment.push_back(name + ("=" + std::string(value)));
      }
    }
  }
  std::vector<std::string> settings = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  settings.insert(settings.end(), options.environment.begin(), options.environment.end());
  for (const std::string& entry : settings) {
    const std::size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals) + "=";
    // The "=" in the name keeps "TERM" from removing "TERMINFO=x" too. Settings are applied in
    // order, so a caller's "TERM=dumb" replaces the default put in just before. For a bare "TERM"
    // find gives npos, substr takes the whole entry, and nothing is added back.
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    if (equals != std::string::npos) environment.push_back(entry);
  }
  std::vector<char*> envp;
  // The pointers lead into the strings' own buffers, so environment must not change from here
  // until the exec; the same holds for command and argv.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  launch.pid = ::fork();
  if (launch.pid == 0) {
    ::setsid();
    // Has to follow setsid, as only a session leader without a controlling terminal can take one.
    if (options.controllingTerminal) ::ioctl(launch.terminal, TIOCSCTTY, 0);
    ::dup2(launch.terminal, 0);
    ::dup2(launch.terminal, 1);
    ::dup2(launch.terminal, 2);
    ::close(launch.terminal);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // The signal mask survives an exec, so it is replaced as a whole; otherwise the program would
    // start with whatever the caller had blocked.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : options.blockedSignals) sigaddset(&blocked, signal);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    // An ignored signal stays ignored across an exec, so each is put back to its default. For
    // SIGKILL and SIGSTOP the call fails and changes nothing.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (launch.pid < 0) launch.error = std::string("cannot fork: ") + std::strerror(errno);
  return launch;
}

}  // namespace testing_support
