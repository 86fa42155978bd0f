// The built program run as `attenuator design …`: its status, standard output and standard
// error, with a deadline so that a hang fails instead of stalling the suite.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Runs the real program as a child process and checks its exit status and both output streams. The
// helper connects two pipes, reads them together until both reach their end or twenty seconds are
// over, then collects the child's status. The tests see only the resulting record, whose status
// stays -1 if the run could not be set up. A timed-out run holds partial output, so the tests that
// check timedOut do so before they look at the text.
struct Outcome {
  int status = -1;
  std::string out, err;
  bool timedOut = false;
};

Outcome runBinary(std::vector<std::string> arguments) {
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  Outcome outcome;
  if (binary == nullptr) {
    ADD_FAILURE() << "ATTENUATOR_BINARY is not set";
    return outcome;
  }
  // The path goes in before the pointers are taken, because inserting into the vector later could
  // move the strings and leave argv dangling.
  arguments.insert(arguments.begin(), binary);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "pipe";
    return outcome;
  }
  const pid_t pid = ::fork();
  // The child reaches _exit only if execv fails, and then reports 127. _exit skips the exit
  // handlers and stream flushing that the child inherited from the test process.
  if (pid == 0) {
    // With /dev/null as standard input, a program that reads it gets end of file at once instead
    // of waiting for a terminal.
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(binary, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&outcome.out, &outcome.err};
  // Counts the pipes that have not reached their end. The end shows as a read of 0 bytes, which
  // can come only because the parent closed its own copies of the write ends above.
  int open = 2;
  // Both pipes are watched at once. Reading one to its end first could block for good while the
  // child waits for room in the other.
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      outcome.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // A timeout or an interrupted call goes back to the top, where the time left is worked out
    // afresh.
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe with no data left may report only POLLHUP, so that flag must lead to a read
      // too.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[8192];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll ignores negative descriptors, so a finished pipe can keep its place in the array.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& f : fds) {
    if (f.fd >= 0) ::close(f.fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal is reported as a shell would do it: SIGKILL, signal 9, gives 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

TEST(DesignProgram, ADesignOnStandardOutput) {
  const Outcome r = runBinary({"design", "pi", "--zin", "50", "--zout", "75", "--loss", "10",
                               "--power", "10", "--format", "json"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const nlohmann::json design = nlohmann::json::parse(r.out);
  EXPECT_EQ(design["network"], "pi");
  // Resistor 1 is the series arm. 10 dB is a power ratio of 10, so it is 9 / 2 * sqrt(50 * 75 /
  // 10) = 87.142 ohms.
  EXPECT_NEAR(design["resistors"][1]["exact"].get<double>(), 87.142, 1e-3);
}

TEST(DesignProgram, AUsageErrorOnStandardErrorWithStatusTwo) {
  const Outcome r = runBinary({"design", "t", "--zin", "50", "--zout", "600", "--loss", "3"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The impedance ratio is 12, so the least voltage ratio is sqrt(12) + sqrt(11) = 6.781, or 16.63
  // dB.
  EXPECT_EQ(r.err,
            "attenuator: 3 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask "
            "for at least that, or use --min-loss\n");
}

TEST(DesignProgram, HelpAndALargeTable) {
  const Outcome help = runBinary({"design", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage:"));
  EXPECT_EQ(help.err, "");
  // 600 designs, 3 resistors each, and the header: more than a pipe holds at once.
  const Outcome table =
      runBinary({"design", "t", "--table", "0.1:60:0.1", "--series", "E96", "--format", "csv"});
  ASSERT_FALSE(table.timedOut);
  EXPECT_EQ(table.status, 0);
  // Counting both ends, 0.1 to 60 in steps of 0.1 is 600 losses, so 1801 line ends are expected.
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 1 + 600 * 3);
  EXPECT_EQ(table.err, "");
}

}  // namespace
