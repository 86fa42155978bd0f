// SPDX-License-Identifier: MIT
#pragma once
// The built program run as a child process: its standard input from given bytes (a file, so
// no terminal), its standard output and error captured, its exit status, and a deadline
// after which it is killed, so that a hang fails a test instead of stalling it. A test runs it
// to its end at once (runChild), or starts it and works beside it (ChildProcess).

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Where the child's standard output goes.
enum class ChildOutput {
  Read,        // a pipe read as fast as it comes
  ReaderGone,  // a pipe nobody reads (as behind `| head` once head has quit)
  Full,        // /dev/full: every write fails with ENOSPC
  Closed,      // no standard output at all: EBADF
  SlowReader,  // a small non-blocking pipe, read only once the program waits for room
};

struct ChildOptions {
  std::string input = {};
  ChildOutput output = ChildOutput::Read;
  std::chrono::milliseconds deadline{30'000};
  // After the program's path.
  std::vector<std::string> arguments = {};
  // "NAME=value" entries set on top of this process's environment.
  std::vector<std::string> environment = {};
};

struct ChildRun {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + the signal that ended it
  bool timedOut = false;
};

// The program under test, from ATTENUATOR_BINARY; empty when that is not set.
std::string programUnderTest();

// A child process started at once and killed, if still running, when the object goes. Its
// standard output and error are read whenever it is waited for.
class ChildProcess {
 public:
  ChildProcess(const std::string& path, const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // The exit status (or 128 + the signal) once the process has ended, within `limit`;
  // nothing when it is still running then.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);
  // What the process has written so far.
  const std::string& standardOutput();
  const std::string& standardError();

 private:
  // Reads what is waiting in the pipes, waiting up to `waitMs` for something to come (or for
  // the end of the process); false when there was nothing to read.
  bool readPipes(int waitMs);

  pid_t pid_ = -1;
  int exitFd_ = -1;  // readable once the process has ended
  int outFd_ = -1;
  int errFd_ = -1;
  bool slowReader_ = false;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

ChildRun runChild(const std::string& path, const ChildOptions& options);

// Runs a shell command and gives its standard output.
std::string commandOutput(const std::string& command);

// The peak resident size of the process so far, in kB; -1 when gone.
long peakMemoryKb(pid_t pid);

// The state letter of /proc/<pid>/stat: 'R', 'S', 'T' (stopped), ...; '?' when gone.
char processState(pid_t pid);

}  // namespace testing_support
