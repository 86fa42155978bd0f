// The real program in a pseudo-terminal under faults: a huge paste, a hang-up in the middle of
// an entry, signals from outside and crashes, and control bytes typed into an entry line. The
// program's output is read through a small terminal model that keeps the 80 x 25 grid, the
// modes the program sets and anything in the output that is no escape sequence or text.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/code_page_437.h"
#include "tests/support/terminal_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous: the suite also runs the sanitizer build on a busy two-core machine.
constexpr auto kDeadline = 30s;

using testing_support::TerminalModel;

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

struct StartOptions {
  // The program starts with SIGHUP blocked, so that only the read error tells it of a
  // hang-up.
  bool hangUpSignalBlocked = false;
};

// The program built by this tree, started on a fresh 80 x 25 pseudo-terminal. The test keeps
// the terminal's own side open too, to see its settings and what is still unread.
class ProgramInTerminal {
 public:
  explicit ProgramInTerminal(StartOptions options = {}) {
    const char* binary = std::getenv("ATTENUATOR_BINARY");
    if (binary == nullptr || *binary == '\0') {
      ADD_FAILURE() << "ATTENUATOR_BINARY is not set: run the fault tests through ctest";
      return;
    }
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
      return;
    }
    ::tcgetattr(terminal_, &startSettings);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    // Everything the child needs is made before the fork.
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                            "LC_ALL=C.UTF-8"};
    // A sanitizer build keeps freed memory in quarantine; the memory figure is about what the
    // program holds on to.
    std::string asan = "ASAN_OPTIONS=quarantine_size_mb=1";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + given;
    environment.push_back(asan);
    for (const char* name : {"PATH", "UBSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        environment.push_back(name + ("=" + std::string(value)));
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = binary;
    char* argv[] = {path.data(), nullptr};

    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(terminal_, TIOCSCTTY, 0);
      ::dup2(terminal_, 0);
      ::dup2(terminal_, 1);
      ::dup2(terminal_, 2);
      ::close(master_);
      ::close(terminal_);
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      sigset_t mask;
      sigemptyset(&mask);
      if (options.hangUpSignalBlocked) sigaddset(&mask, SIGHUP);
      ::sigprocmask(SIG_SETMASK, &mask, nullptr);
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
  }

  ~ProgramInTerminal() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (terminal_ >= 0) ::close(terminal_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Writes all of `bytes`, reading the output meanwhile so that neither side blocks.
  void type(std::string_view bytes) {
    const Clock::time_point deadline = Clock::now() + kDeadline;
    while (!bytes.empty() && Clock::now() < deadline) {
      const ssize_t written = ::write(master_, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
        continue;
      }
      if (written < 0 && errno != EAGAIN && errno != EINTR) break;
      pollfd fd{master_, POLLIN | POLLOUT, 0};
      ::poll(&fd, 1, 100);
      readOutput();
    }
    EXPECT_TRUE(bytes.empty()) << bytes.size() << " bytes could not be typed";
  }

  // Reads the output until `condition` holds of the terminal or the deadline passes.
  bool waitUntil(const std::function<bool(const TerminalModel&)>& condition,
                 std::chrono::milliseconds limit = kDeadline) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (!condition(screen)) {
      // A program that has ended shows nothing more.
      if (Clock::now() >= deadline || hasEnded()) {
        readOutput();
        return condition(screen);
      }
      pollfd fd{master_, POLLIN, 0};
      ::poll(&fd, 1, 50);
      readOutput();
    }
    return true;
  }
  bool waitForText(std::string_view text) {
    return waitUntil([text](const TerminalModel& t) { return t.shows(text); });
  }

  // Until the program has read every byte typed so far.
  bool waitUntilInputTaken() {
    return waitUntil([this](const TerminalModel&) {
      int unread = 0;
      return ::ioctl(terminal_, FIONREAD, &unread) == 0 && unread == 0;
    });
  }

  // The title, any key, the choice of the T network: the first entry line is waiting.
  bool goToFirstEntry() {
    if (!waitForText("Press any key to start.")) return false;
    type(" ");
    if (!waitForText("Enter P for PI-network attenuator")) return false;
    type("t");
    return waitForText("Enter power IN  ? ");
  }

  // Waits for the program to end, reading its last output; false at the deadline.
  bool waitForEnd(std::chrono::milliseconds limit = kDeadline) {
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
      readOutput();
      if (hasEnded()) {
        readOutput();
        return true;
      }
      if (Clock::now() >= deadline) return false;
      pollfd fd{master_, POLLIN, 0};
      ::poll(&fd, 1, 20);
    }
  }

  // The terminal's side goes away, as when its window is closed.
  void hangUp() {
    ::close(master_);
    master_ = -1;
    ::close(terminal_);
    terminal_ = -1;
  }

  termios settingsNow() const {
    termios now{};
    ::tcgetattr(terminal_, &now);
    return now;
  }

  // The peak resident size so far, in kB.
  long peakMemoryKb() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(file, line)) {
      if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
  }

  double cpuSeconds() const {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }

  TerminalModel screen;
  termios startSettings{};
  int status = 0;
  rusage usage{};

 private:
  bool hasEnded() {
    if (!ended_ && pid_ > 0 && ::wait4(pid_, &status, WNOHANG, &usage) == pid_) ended_ = true;
    return ended_;
  }

  void readOutput() {
    if (master_ < 0) return;
    char buffer[65536];
    for (;;) {
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) return;
      screen.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
    }
  }

  int master_ = -1;
  int terminal_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

std::string describe(const std::vector<std::string>& stray) {
  std::string text;
  for (const std::string& s : stray) text += s + "; ";
  return text;
}

TEST(FaultTerminal, APasteOfAHundredThousandKeysKeepsMemoryBoundedAndTheEntryWorking) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.goToFirstEntry());
  const long before = program.peakMemoryKb();

  program.type(std::string(100'000, '1'));
  ASSERT_TRUE(program.waitUntilInputTaken());
  // The entry line takes 255 of them; the rest are dropped, in the full queue or at the full
  // line.
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& t) { return t.count(U'1') == 255; }));
  const long afterPaste = program.peakMemoryKb();
  ::testing::Test::RecordProperty("peakGrowthKb", std::to_string(afterPaste - before));
  // Keeping as little as two bytes of every key would add 195 kB.
  EXPECT_LT(afterPaste - before, 160) << "kB more at the peak after the paste";

  // Esc empties the line; a whole calculation follows (T network, 50 to 50 ohms, 20 dB).
  program.type("\x1b");
  ASSERT_TRUE(program.waitUntil([](const TerminalModel& t) { return t.count(U'1') == 0; }));
  program.type("0\r50\r50\r20\r");
  ASSERT_TRUE(program.waitForText("Another calculation Y/N ?"));
  EXPECT_TRUE(program.screen.shows("20.0       40.9        10.1        40.9"))
      << program.screen.row(13);
  program.type("n");
  ASSERT_TRUE(program.waitForEnd());
  EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0);
}

TEST(FaultTerminal, AHangUpInTheMiddleOfAnEntryEndsTheProgramAtOnce) {
  for (const bool signalBlocked : {false, true}) {
    SCOPED_TRACE(signalBlocked ? "SIGHUP blocked: the read error tells" : "SIGHUP delivered");
    ProgramInTerminal program({.hangUpSignalBlocked = signalBlocked});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.goToFirstEntry());
    program.type("12");
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& t) { return t.shows("? 12"); }));
    program.hangUp();
    ASSERT_TRUE(program.waitForEnd(5s)) << "still running 5 s after the hang-up";
    // A loop on the dead terminal would have burnt the whole time.
    ::testing::Test::RecordProperty(signalBlocked ? "cpuBlocked" : "cpuDelivered",
                                    std::to_string(program.cpuSeconds()));
    EXPECT_LT(program.cpuSeconds(), 2.0);
  }
}

TEST(FaultTerminal, SignalsFromOutsideAndCrashesGiveTheTerminalBack) {
  struct Case {
    int signal;
    bool endsNormally;  // SIGINT is the break request: the program's own end, status 0
  };
  for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, true},
                       Case{SIGSEGV, false}, Case{SIGABRT, false}}) {
    SCOPED_TRACE(::strsignal(c.signal));
    ProgramInTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.goToFirstEntry());
    program.type("12");
    ASSERT_TRUE(program.waitUntil([](const TerminalModel& t) { return t.shows("? 12"); }));
    EXPECT_FALSE(sameSettings(program.settingsNow(), program.startSettings)) << "not in raw mode";

    ::kill(program.pid(), c.signal);
    ASSERT_TRUE(program.waitForEnd());
    EXPECT_TRUE(sameSettings(program.settingsNow(), program.startSettings));
    EXPECT_TRUE(program.screen.givenBack());
    if (c.endsNormally) {
      EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0);
    } else if (c.signal == SIGSEGV || c.signal == SIGABRT) {
      // A crash still ends as that crash, for the shell and for a core dump.
      EXPECT_TRUE(WIFSIGNALED(program.status) && WTERMSIG(program.status) == c.signal);
    }
  }
}

TEST(FaultTerminal, ControlBytesTypedIntoAnEntryLineNeverReachTheTerminalRaw) {
  ProgramInTerminal program;
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.goToFirstEntry());

  // Bytes without an editing or cursor function are shown as their glyphs (0 as a blank).
  std::string glyphBytes{'\0'};
  for (int b = 1; b < 27; ++b) {
    if (b < 7 || b > 13) glyphBytes += static_cast<char>(b);
  }
  program.type(glyphBytes);
  const std::string shown = "? " + console::codePage437ToUtf8(glyphBytes);
  EXPECT_TRUE(program.waitForText(shown)) << program.screen.row(2);

  // Then every other byte 0-31 and 127-255, and the C1 controls as UTF-8. Not Enter (it ends
  // the line), Esc (it would make an Alt key of the next byte) and Ctrl-\ (the break), which
  // come last.
  std::string others;
  for (int b = 7; b < 14; ++b) others += static_cast<char>(b == '\r' ? 'x' : b);
  for (int b = 29; b < 32; ++b) others += static_cast<char>(b);
  for (int b = 127; b < 256; ++b) others += static_cast<char>(b);
  for (int c = 0x80; c < 0xA0; ++c) others += std::string{'\xC2', static_cast<char>(c)};
  program.type(others + "Z");
  ASSERT_TRUE(program.waitForText("Z"));
  EXPECT_EQ(program.screen.bells(), 1);

  program.type("\x1b");
  program.type("\x1c");  // Ctrl-\, the break: ends the program at once during an entry
  ASSERT_TRUE(program.waitForEnd());
  EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0);
  EXPECT_TRUE(program.screen.stray().empty()) << describe(program.screen.stray());
  EXPECT_TRUE(program.screen.givenBack());
  EXPECT_TRUE(sameSettings(program.settingsNow(), program.startSettings));
}

}  // namespace
