#pragma once
// The built program run as a child process: its standard input from given bytes (a file, so
// no terminal), its standard output and error captured, its exit status, and a deadline
// after which it is killed, so that a hang fails a test instead of stalling it.

#include <chrono>
#include <string>

namespace testing_support {

struct ChildRun {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + the signal that ended it
  bool timedOut = false;
};

struct ChildOptions {
  std::string input;
  // Nobody reads the standard output (as behind `| head` once head has quit).
  bool readerGone = false;
  std::chrono::milliseconds deadline{30'000};
};

// The program under test, from ATTENUATOR_BINARY; empty when that is not set.
std::string programUnderTest();

ChildRun runChild(const std::string& path, const ChildOptions& options);

}  // namespace testing_support
