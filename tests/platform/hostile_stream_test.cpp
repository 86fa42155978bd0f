// Scripted use under a careless environment: a break byte in the same read as the keys before
// it, and an output that is full, closed, or non-blocking behind a slow reader.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/pty_program.h"

namespace {

using namespace std::chrono_literals;

enum class Output {
  Pipe,          // read as fast as it comes
  Full,          // /dev/full: every write fails with ENOSPC
  Closed,        // standard output closed: EBADF
  SlowNonBlock,  // a small non-blocking pipe, read only once the program waits for room
};

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + the signal
};

bool readable(int fd, std::chrono::milliseconds limit) {
  pollfd in{fd, POLLIN, 0};
  return ::poll(&in, 1, static_cast<int>(limit.count())) > 0;
}

// Reads both pipes to their end; false when they have not ended within 30 s.
bool readBoth(int outFd, std::string& out, int errFd, std::string& err) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* texts[2] = {&out, &err};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(fds, 2, static_cast<int>(left.count())) <= 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(count));
      } else {
        fds[i].fd = -1;
      }
    }
  }
  return true;
}

// The built program with `input` as its standard input (one file, so that the program reads it
// in chunks as large as it asks for) and its standard output as `output` says.
Outcome runProgram(const std::string& input, Output output = Output::Pipe) {
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  EXPECT_NE(binary, nullptr) << "ATTENUATOR_BINARY is not set";
  Outcome run;
  if (binary == nullptr) return run;
  char inputPath[] = "/tmp/attenuator-input-XXXXXX";
  const int inputFd = ::mkstemp(inputPath);
  EXPECT_EQ(::write(inputFd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::lseek(inputFd, 0, SEEK_SET);
  ::unlink(inputPath);
  int out[2];
  int err[2];
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
  if (output == Output::SlowNonBlock) {
    ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    ::fcntl(out[1], F_SETFL, O_NONBLOCK);
  }
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(inputFd, 0);
    if (output == Output::Full) {
      ::dup2(full, 1);
    } else if (output == Output::Closed) {
      ::close(1);
    } else {
      ::dup2(out[1], 1);
    }
    ::dup2(err[1], 2);
    ::execl(binary, binary, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(full);
  ::close(inputFd);
  ::close(out[1]);
  ::close(err[1]);
  if (output == Output::SlowNonBlock) {
    // The program has filled the pipe and waits for room: it sleeps, since its input is a
    // file that never makes it wait.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int queued = 0;
    while (std::chrono::steady_clock::now() < deadline &&
           !(testing_support::processState(pid) == 'S' && ::ioctl(out[0], FIONREAD, &queued) == 0 &&
             queued > 0) &&
           !readable(err[0], 10ms)) {
    }
  }
  if (!readBoth(out[0], run.out, err[0], run.err)) {
    ADD_FAILURE() << "the program did not end within 30 s";
    ::kill(pid, SIGKILL);
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

int occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// One PI calculation, 100 W in, 1 W out, 50 to 50 ohms, and Y for another.
const std::string kCalculation = "p100\r1\r50\r50\ry";
constexpr const char* kResults = "Another calculation Y/N ?";

std::string calculations(int count) {
  std::string keys = "x";
  for (int i = 0; i < count; ++i) keys += kCalculation;
  return keys;
}

TEST(HostileStream, ABreakTakesEffectOnlyAfterTheKeysBeforeIt) {
  struct Case {
    const char* name;
    std::string keys;  // read in one go by the program
    int results;       // results pages before the end
    const char* lastPrompt;
  };
  const Case cases[] = {
      {"after one calculation", calculations(1) + "\x1c", 1, "Enter P for PI-network"},
      {"after thirty", calculations(30) + "\x1c", 30, "Enter P for PI-network"},
      // Typed one at a time, the break comes at the entry of the input impedance and ends
      // the program there, the keys after it unread.
      {"inside an entry",
       "xp100\r1\r\x1c"
       "50\r50\r",
       0, "INPUT impedance ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = runProgram(c.keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(occurrences(run.out, kResults), c.results);
    const std::size_t lastFormFeed = run.out.rfind("\f\n");
    const std::string lastPage =
        run.out.substr(lastFormFeed == std::string::npos ? 0 : lastFormFeed);
    EXPECT_NE(lastPage.find(c.lastPrompt), std::string::npos) << lastPage;
  }
  // At the end of the keys the break does what the end of the input does.
  EXPECT_TRUE(runProgram(calculations(30) + "\x1c").out == runProgram(calculations(30)).out);
}

TEST(HostileStream, AFailedWriteIsReportedWithStatusOne) {
  struct Case {
    Output output;
    const char* message;
  };
  for (const Case c : {Case{Output::Full, "No space left on device"},
                       Case{Output::Closed, "Bad file descriptor"}}) {
    SCOPED_TRACE(c.message);
    const Outcome run = runProgram(calculations(3));
    const Outcome failed = runProgram(calculations(3), c.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, std::string("attenuator: cannot write the output: ") + c.message + "\n");
  }
}

TEST(HostileStream, ANonBlockingOutputBehindASlowReaderGetsEveryPage) {
  const Outcome run = runProgram(calculations(200), Output::SlowNonBlock);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(occurrences(run.out, kResults), 200);
  EXPECT_TRUE(run.out == runProgram(calculations(200)).out) << "pages lost or cut";
}

}  // namespace
