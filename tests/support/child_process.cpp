#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace testing_support {

using Clock = std::chrono::steady_clock;

std::string programUnderTest() {
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  return binary == nullptr ? "" : binary;
}

ChildRun runChild(const std::string& path, const ChildOptions& options) {
  ChildRun run;
  char inputPath[] = "/tmp/attenuator-input-XXXXXX";
  const int inputFd = ::mkstemp(inputPath);
  if (inputFd < 0) return run;
  ::unlink(inputPath);
  for (std::size_t at = 0; at < options.input.size();) {
    const ssize_t written = ::write(inputFd, options.input.data() + at, options.input.size() - at);
    if (written <= 0) break;
    at += static_cast<std::size_t>(written);
  }
  ::lseek(inputFd, 0, SEEK_SET);
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(inputFd, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(inputFd);
  ::close(out[1]);
  ::close(err[1]);
  if (options.readerGone) ::close(out[0]);

  pollfd fds[2] = {{options.readerGone ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  const Clock::time_point deadline = Clock::now() + options.deadline;
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      run.timedOut = true;
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(count));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace testing_support
