// The run-time error reports that the dialogue reaches only with extreme inputs, from the
// program itself with its keys on standard input. Each case's values are worked by hand.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// What the program writes to standard error for `keys`, or a note of what went wrong.
std::string reportFor(std::string_view keys) {
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  if (binary == nullptr || *binary == '\0') return "ATTENUATOR_BINARY is not set";
  int input[2];
  int errors[2];
  if (::pipe(input) != 0 || ::pipe(errors) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(input[0], 0);
    ::dup2(errors[1], 2);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, 1);
    ::close(input[1]);
    ::close(errors[0]);
    ::execl(binary, binary, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(errors[1]);
  [[maybe_unused]] const ssize_t written = ::write(input[1], keys.data(), keys.size());
  ::close(input[1]);

  std::string report;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
  for (;;) {
    pollfd fd{errors[0], POLLIN, 0};
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      report += " (still running at the deadline)";
      break;
    }
    if (::poll(&fd, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t count = ::read(errors[0], buffer, sizeof buffer);
    if (count <= 0) break;
    report.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(errors[0]);
  ::waitpid(pid, nullptr, 0);
  if (!report.empty() && report.back() == '\n') report.pop_back();
  return report;
}

TEST(FaultReports, ExtremeInputsStopAtTheFirstFormulaThatOverflows) {
  struct Case {
    const char* keys;  // title key, network, entries
    const char* report;
  };
  const Case cases[] = {
      // A number too large for single precision at the prompts not reached by the others.
      {" t1\r1e39\r", "Error 6  at pgm-ctr: 681"},
      {" t0\r1e39\r", "Error 6  at pgm-ctr: 705"},
      {" t0\r50\r1e39\r", "Error 6  at pgm-ctr: 729"},
      // T, 3E38 to 3E38 ohms, 0.0001 dB: k = 1, a = 1.0000115, q1 = b / d = 8.7E4, so
      // R2 = q1 x 3E38.
      {" t0\r3e38\r3e38\r0.0001\r", "Error 6  at pgm-ctr: 1428"},
      // T, 1 to 3E38 ohms, 1 dB: q2 = (a^2 + k) / (a^2 - k) = 8.7 and R2 = q1 = 1.5E20, so
      // R3 = 8.7 x 3E38 - R2.
      {" t0\r1\r3e38\r1\r", "Error 6  at pgm-ctr: 1450"},
      // T, 1E38 to 1 ohms, 1 dB: s = 2.26E38 still fits, R2 = 8.7E19, R1 = 8.7 x 1E38 - R2.
      {" t0\r1e38\r1\r1\r", "Error 6  at pgm-ctr: 1472"},
      // PI, 3E38 to 3E38 ohms, 0.1 dB: a = 1.0116, R5 = 3E38 / 86.8 fits, R6 = 3E38 x
      // (a + 1) / (a - 1) = 5.2E40.
      {" p0\r3e38\r3e38\r0.1\r", "Error 6  at pgm-ctr: 1921"},
      // PI, 3E38 to 3E36 ohms (k = 100), -23 dB: a = 0.708, R5 = -2.1E38 and R6 = -3.0E36 fit,
      // R4 = 3E38 x (a^2 - k) / (a^2 + k - 2ka) = 7.3E38.
      {" p0\r3e38\r3e36\r-23\r", "Error 6  at pgm-ctr: 1961"},
  };
  for (const Case& c : cases) EXPECT_EQ(reportFor(c.keys), c.report) << c.keys;
}

}  // namespace
