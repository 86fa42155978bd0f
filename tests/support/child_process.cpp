// SPDX-License-Identifier: MIT
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace testing_support {

using Clock = std::chrono::steady_clock;

std::string programUnderTest() {
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  return binary == nullptr ? "" : binary;
}

namespace {

// A file holding `input`, read from its start; -1 when none could be made.
int inputFile(const std::string& input) {
  char path[] = "/tmp/attenuator-input-XXXXXX";
  const int fd = ::mkostemp(path, O_CLOEXEC);
  if (fd < 0) return -1;
  ::unlink(path);
  for (std::size_t at = 0; at < input.size();) {
    const ssize_t written = ::write(fd, input.data() + at, input.size() - at);
    if (written <= 0) break;
    at += static_cast<std::size_t>(written);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// This process's environment with `changes` ("NAME=value") set.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(change);
  }
  return environment;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const ChildOptions& options)
    : slowReader_(options.output == ChildOutput::SlowReader) {
  const int inputFd = inputFile(options.input);
  int out[2];
  int err[2];
  if (inputFd < 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
  if (slowReader_) {
    ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    ::fcntl(out[1], F_SETFL, O_NONBLOCK);
  }
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);

  // Everything the child needs is made before the fork.
  std::vector<std::string> words = options.arguments;
  words.insert(words.begin(), path);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = environmentWith(options.environment);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(inputFd, 0);
    if (options.output == ChildOutput::Full) {
      ::dup2(full, 1);
    } else if (options.output == ChildOutput::Closed) {
      ::close(1);
    } else {
      ::dup2(out[1], 1);
    }
    ::dup2(err[1], 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(full);
  ::close(inputFd);
  ::close(out[1]);
  ::close(err[1]);
  if (options.output == ChildOutput::ReaderGone) {
    ::close(out[0]);
  } else {
    outFd_ = out[0];
  }
  errFd_ = err[0];
  // The system call itself: the C library's declaration of pidfd_open lacks extern "C" in some
  // Debian 12 point releases, and C++ would then look for a mangled name.
  if (pid_ > 0) exitFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (const int fd : {exitFd_, outFd_, errFd_}) {
    if (fd >= 0) ::close(fd);
  }
}

bool ChildProcess::readPipes(int waitMs) {
  pollfd fds[3] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}, {exitFd_, POLLIN, 0}};
  if (::poll(fds, 3, waitMs) <= 0) return false;
  bool read = false;
  int* pipes[2] = {&outFd_, &errFd_};
  std::string* texts[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    if (*pipes[i] < 0 || fds[i].revents == 0) continue;
    read = true;
    char buffer[65536];
    const ssize_t count = ::read(*pipes[i], buffer, sizeof buffer);
    if (count > 0) {
      texts[i]->append(buffer, static_cast<std::size_t>(count));
    } else {
      ::close(*pipes[i]);
      *pipes[i] = -1;
    }
  }
  return read;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return status_;
  const Clock::time_point deadline = Clock::now() + limit;
  if (slowReader_) {
    // The program has filled the pipe and waits for room: it sleeps, since its input is a
    // file that never makes it wait. Something on standard error ends the wait too.
    int queued = 0;
    while (Clock::now() < deadline &&
           !(processState(pid_) == 'S' && ::ioctl(outFd_, FIONREAD, &queued) == 0 && queued > 0)) {
      pollfd err{errFd_, POLLIN, 0};
      if (::poll(&err, 1, 10) > 0) break;
    }
  }
  while (!status_) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return status_;
    // Without a descriptor for its end, the process is looked at every 20 ms.
    readPipes(exitFd_ < 0 ? std::min<int>(20, static_cast<int>(left.count()))
                          : static_cast<int>(left.count()));
  }
  // What it wrote before it ended is all in the pipes now; a process it left behind may hold
  // them open, and is not waited for.
  while (readPipes(0)) {
  }
  return status_;
}

const std::string& ChildProcess::standardOutput() {
  readPipes(0);
  return out_;
}

const std::string& ChildProcess::standardError() {
  readPipes(0);
  return err_;
}

ChildRun runChild(const std::string& path, const ChildOptions& options) {
  ChildRun run;
  ChildProcess child(path, options);
  if (!child.started()) return run;
  std::optional<int> status = child.waitForExit(options.deadline);
  if (!status) {
    run.timedOut = true;
    ::kill(child.pid(), SIGKILL);
    status = child.waitForExit(options.deadline);
  }
  run.status = status.value_or(-1);
  run.out = child.standardOutput();
  run.err = child.standardError();
  return run;
}

std::string commandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[65536];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  ::pclose(pipe);
  return output;
}

long peakMemoryKb(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

char processState(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(file, stat);
  // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last ')'.
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

}  // namespace testing_support
