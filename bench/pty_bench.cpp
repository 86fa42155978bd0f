// SPDX-License-Identifier: MIT
// The program's figures in a pseudo-terminal, each against a reference measured in the same
// run: start against /bin/true, key latency against a raw-mode echo program, the bytes of the
// results screen against the UTF-8 bytes of the cells that change, the bytes of an unchanged
// frame and of one typed character, the processor time used while waiting, the peak memory.
//
// Usage: pty_bench PROGRAM RAW_ECHO

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/dialogue.h"
#include "console/code_page_437.h"
#include "console/console.h"
#include "tests/support/fake_platform.h"
#include "tests/support/pty_launch.h"
#include "tests/support/terminal_model.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kDeadline = 20s;
constexpr int kStarts = 15;
constexpr int kKeys = 300;
constexpr auto kIdleSpan = 5s;

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index =
      static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
  return values[std::min(index, values.size() - 1)];
}

// A program on a fresh 80 x 25 pseudo-terminal.
class Session {
 public:
  explicit Session(const std::string& path) {
    testing_support::PtyOptions options;
    options.command = {path};
    // The caller's environment, as a user's terminal would give it.
    options.inheritEnvironment = true;
    started = Clock::now();
    const testing_support::PtyLaunch launch = testing_support::launchOnPty(options);
    if (!launch.error.empty()) {
      std::fprintf(stderr, "pty_bench: %s\n", launch.error.c_str());
      std::exit(1);
    }
    master_ = launch.master;
    pid_ = launch.pid;
    // The program's side stays the program's alone, so that its end is the end of the output;
    // the reads and writes here wait as a terminal's would.
    ::close(launch.terminal);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) & ~O_NONBLOCK);
  }
  ~Session() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void type(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(master_, bytes.data(), bytes.size());
      if (written <= 0) break;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Reads what arrives within `wait`; the number of bytes.
  std::size_t read(std::chrono::milliseconds wait) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return 0;
    char buffer[65536];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) return 0;
    const std::string_view bytes(buffer, static_cast<std::size_t>(count));
    screen.feed(bytes);
    received += bytes;
    return bytes.size();
  }

  bool waitForText(std::string_view text) {
    const Clock::time_point deadline = Clock::now() + kDeadline;
    while (!screen.shows(text)) {
      if (Clock::now() > deadline) {
        std::fprintf(stderr, "pty_bench: \"%.*s\" never appeared\n", static_cast<int>(text.size()),
                     text.data());
        std::exit(1);
      }
      read(50ms);
    }
    return true;
  }

  // Reads until nothing has arrived for `gap`; the number of bytes.
  std::size_t readUntilQuiet(std::chrono::milliseconds gap) {
    std::size_t total = 0;
    for (std::size_t count; (count = read(gap)) > 0;) total += count;
    return total;
  }

  // Reads whatever arrives during `span`; the number of bytes.
  std::size_t readFor(Clock::duration span) {
    std::size_t total = 0;
    const Clock::time_point end = Clock::now() + span;
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
      total += read(std::chrono::ceil<std::chrono::milliseconds>(end - now));
    }
    return total;
  }

  struct Idle {
    double percentOfCore = 0;
    std::size_t bytes = 0;
    double wakeUpsPerSecond = 0;  // the times it gave up the processor of its own accord
  };
  // Idle: the share of one core used over `span` with no key typed, the bytes written and
  // how often the program woke up.
  Idle idle(Clock::duration span) {
    const long long before = cpuNanoseconds();
    const long long switchesBefore = voluntarySwitches();
    const Clock::time_point from = Clock::now();
    const std::size_t bytes = readFor(span);
    const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
    return {100.0 * static_cast<double>(cpuNanoseconds() - before) / (elapsed * 1e9), bytes,
            static_cast<double>(voluntarySwitches() - switchesBefore) / elapsed};
  }

  // The time until the first byte of an answer arrives, after `bytes` are typed.
  std::optional<Clock::duration> answerTime(std::string_view bytes) {
    const Clock::time_point sent = Clock::now();
    type(bytes);
    if (read(std::chrono::duration_cast<std::chrono::milliseconds>(kDeadline)) == 0) {
      return std::nullopt;
    }
    return Clock::now() - sent;
  }

  // Processor time used so far, in nanoseconds.
  long long cpuNanoseconds() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    long long running = 0;
    if (schedstat >> running) return running;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stoll(field);
    }
    return ticks * 1'000'000'000LL / ::sysconf(_SC_CLK_TCK);
  }

  // The voluntary context switches so far: each sleep that ended is one.
  long long voluntarySwitches() const { return statusField("voluntary_ctxt_switches:"); }

  long peakMemoryKb() const { return static_cast<long>(statusField("VmHWM:")); }

  // A number field of /proc/PID/status, -1 when it is missing.
  long long statusField(std::string_view name) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with(name)) return std::stoll(line.substr(name.size()));
    }
    return -1;
  }

  void end() {
    ::kill(pid_, SIGTERM);
    while (read(10ms) > 0) {
    }
    ::waitpid(pid_, nullptr, 0);
    ended_ = true;
  }
  // Waits for the program to end by itself; the time it took since the start.
  Clock::duration waitForExit() {
    ::waitpid(pid_, nullptr, 0);
    ended_ = true;
    return Clock::now() - started;
  }

  Clock::time_point started;
  testing_support::TerminalModel screen;
  std::string received;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

// The UTF-8 bytes of the cells that differ between two pictures: what any terminal program
// has to send at the least, cursor movement and colours aside.
std::size_t changedCellBytes(const console::ScreenState& from, const console::ScreenState& to) {
  auto looks = [](const console::ScreenState& s, std::size_t i) {
    const console::Cell& c = s.cells[i];
    const bool blank = c.code == 0 || c.code == ' ' || c.code == 0xFF;
    return std::array<int, 3>{blank ? ' ' : c.code, blank ? -1 : s.palette[c.colour & 15],
                              s.palette[c.background & 15]};
  };
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < to.cells.size(); ++i) {
    if (looks(from, i) == looks(to, i)) continue;
    std::string glyph;
    console::appendUtf8(glyph, console::kCodePage437[to.cells[i].code]);
    bytes += glyph.size();
  }
  return bytes;
}

// The keys of the calculation the benchmark types: T network, no powers, 50 to 50 ohms, 20 dB.
constexpr std::string_view kCalculation = "t0\r50\r50\r20\r";

std::size_t leastResultsBytes() {
  // One key a wait; the pages before each clear, and the results screen as it was left.
  testing_support::FakePlatform platform;
  platform.type(std::string(" ") + std::string(kCalculation) + "n");
  console::Console console(platform);
  console::startProgram(console);
  try {
    app::runDialogue(console);
  } catch (const console::ProgramEnd&) {
  }
  // Pages cleared: title, choice, entry.
  if (platform.clearedPages.size() < 3 || platform.presented.empty()) {
    std::fprintf(stderr, "pty_bench: the calculation did not reach its results screen\n");
    std::exit(1);
  }
  const auto& results = platform.presented.back();  // shown once more as the program ends
  const auto& entry = platform.clearedPages.back();
  return changedCellBytes(entry, results);
}

struct Row {
  std::string figure;
  std::string measured;
  std::string reference;
  double ratio = 0;  // measured / reference; negative: not a ratio
  std::string goal;
  bool met = true;
};

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Exec to the complete title frame, against exec of /bin/true to its exit.
Row startRow(const std::string& program) {
  std::vector<double> starts;
  std::vector<double> trueStarts;
  for (int i = 0; i < kStarts; ++i) {
    {
      Session session(program);
      session.waitForText("Press any key to start.");
      starts.push_back(microseconds(Clock::now() - session.started));
      session.end();
    }
    Session reference("/bin/true");
    trueStarts.push_back(microseconds(reference.waitForExit()));
  }
  const double start = percentile(starts, 0.5);
  const double trueStart = percentile(trueStarts, 0.5);
  return {"start to the title (median)",
          format("%.2f ms", start / 1000),
          format("%.2f ms", trueStart / 1000),
          start / trueStart,
          "<= 3x",
          start <= 3 * trueStart};
}

// The raw echo program's answer times to a typed digit, the reference of the key latency.
std::vector<double> rawEchoTimes(const std::string& rawEcho) {
  std::vector<double> echoes;
  Session reference(rawEcho);
  reference.waitForText("ready");
  for (int i = 0; i < kKeys; ++i) {
    if (auto t = reference.answerTime("1")) echoes.push_back(microseconds(*t));
    reference.readUntilQuiet(2ms);
  }
  reference.type("q");
  return echoes;
}

void printRows(const std::vector<Row>& rows) {
  std::printf("%-44s %16s %16s %8s %8s %s\n", "figure", "measured", "reference", "ratio", "goal",
              "");
  for (const Row& row : rows) {
    const std::string ratio = row.ratio < 0 ? "" : format("%.2fx", row.ratio);
    std::printf("%-44s %16s %16s %8s %8s %s\n", row.figure.c_str(), row.measured.c_str(),
                row.reference.c_str(), ratio.c_str(), row.goal.c_str(), row.met ? "" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROGRAM RAW_ECHO\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const std::string rawEcho = argv[2];
  std::vector<Row> rows;

  rows.push_back(startRow(program));

  // Key latency: a digit typed into the entry line to its echo, against the raw echo.
  const std::vector<double> echoes = rawEchoTimes(rawEcho);

  Session session(program);
  session.waitForText("Press any key to start.");
  const auto idleTitle = session.idle(kIdleSpan);

  session.type(" ");
  session.waitForText("Enter P for PI-network attenuator");
  session.readUntilQuiet(50ms);
  const auto idleChoice = session.idle(kIdleSpan);

  session.type("t");
  session.waitForText("Enter power IN  ? ");
  session.readUntilQuiet(50ms);
  const auto idleEntry = session.idle(kIdleSpan);

  std::vector<double> latencies;
  std::vector<double> charBytes;
  std::vector<double> unchangedBytes;
  for (int i = 0; i < kKeys; ++i) {
    const std::size_t before = session.received.size();
    if (auto t = session.answerTime("1")) latencies.push_back(microseconds(*t));
    session.readUntilQuiet(2ms);
    charBytes.push_back(static_cast<double>(session.received.size() - before));
    session.type("\x7f");
    session.readUntilQuiet(20ms);
    // Backspace on the empty line changes nothing on the screen.
    const std::size_t unchangedBefore = session.received.size();
    session.type("\x7f");
    session.readUntilQuiet(i == 0 ? 50ms : 2ms);
    unchangedBytes.push_back(static_cast<double>(session.received.size() - unchangedBefore));
  }
  const double median = percentile(latencies, 0.5);
  const double p99 = percentile(latencies, 0.99);
  const double echoMedian = percentile(echoes, 0.5);
  const double echoP99 = percentile(echoes, 0.99);
  rows.push_back({"key to echo, median", format("%.1f us", median), format("%.1f us", echoMedian),
                  median / echoMedian, "<= 2x", median <= 2 * echoMedian});
  rows.push_back({"key to echo, 99th percentile", format("%.1f us", p99),
                  format("%.1f us", echoP99), p99 / echoP99, "<= 2x", p99 <= 2 * echoP99});

  // The calculation, then the results screen's bytes against the changed cells.
  session.type(kCalculation.substr(1, kCalculation.size() - 2));  // all but the last Enter
  session.waitForText("Enter dB-value  ? 20");
  session.readUntilQuiet(50ms);
  session.type("\r");
  session.waitForText("Attenuation");
  session.readUntilQuiet(200ms);  // the attenuation line's frame; the pause follows
  const std::size_t resultsStart = session.received.size();
  session.waitForText("Another calculation Y/N ?");
  session.readUntilQuiet(200ms);
  const double resultsBytes = static_cast<double>(session.received.size() - resultsStart);
  const double leastBytes = static_cast<double>(leastResultsBytes());
  rows.push_back({"results screen bytes", format("%.0f B", resultsBytes),
                  format("%.0f B", leastBytes), resultsBytes / leastBytes, "<= 1.5x",
                  resultsBytes <= 1.5 * leastBytes});
  const double unchanged =
      percentile(unchangedBytes, 1.0) +
      static_cast<double>(idleTitle.bytes + idleChoice.bytes + idleEntry.bytes);
  rows.push_back({"unchanged frame bytes (most)", format("%.0f B", unchanged), "0 B", -1, "0",
                  unchanged == 0});
  // The least for a typed character: its own cell and the cursor cell after it, 1 B each.
  const double oneChar = percentile(charBytes, 0.5);
  rows.push_back({"bytes for one typed character (median)", format("%.0f B", oneChar), "2 B",
                  oneChar / 2, "-", true});

  const auto idleRepeat = session.idle(kIdleSpan);
  const long peak = session.peakMemoryKb();
  session.type("n");
  session.waitForExit();

  for (const auto& [name, idle] :
       {std::pair{"the title", idleTitle}, std::pair{"the choice", idleChoice},
        std::pair{"an entry line", idleEntry}, std::pair{"the repeat question", idleRepeat}}) {
    rows.push_back({std::string("idle at ") + name, format("%.3f %% core", idle.percentOfCore),
                    format("%.0f B written", static_cast<double>(idle.bytes)), -1, "< 1 %",
                    idle.percentOfCore < 1.0 && idle.bytes == 0});
    rows.push_back({std::string("wake-ups per second at ") + name,
                    format("%.1f", idle.wakeUpsPerSecond), "", -1, "0",
                    idle.wakeUpsPerSecond == 0});
  }
  rows.push_back({"peak resident size after a calculation",
                  format("%.0f kB", static_cast<double>(peak)), "", -1, "-", true});

  printRows(rows);
  return 0;
}
