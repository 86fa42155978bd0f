// SPDX-License-Identifier: MIT
// `attenuator design` as whole processes against /bin/true: one design rounded to E192, and
// tables of 600 designs (0.1 to 60 dB in steps of 0.1) rounded to E96, in text, in JSON, and
// in JSON with two parts a resistor and the tolerance corners of 1 % parts (those two also on
// one core, where the rows are designed by the thread that writes them, as the program does
// under `taskset -c 0`); and the whole text of a 7-section step attenuator in E24 pairs, all
// 128 settings. Each run's output goes to /dev/null; the figure is the median wall time from
// spawn to exit, and /bin/true runs between each two runs of the command, so that a machine
// busy with other work slows both alike. Then a table of 100,000 designs in JSON, read from a
// pipe: its peak memory and the time to its first byte.

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 41;

// One run's wall time from spawn to exit and the processor time it took (user and system),
// in microseconds; the program must exit with status 0.
struct Run {
  double wall;
  double processor;
};

Run runOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "design_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "design_bench: %s failed\n", argv[0]);
    std::exit(1);
  }
  const auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
  return {std::chrono::duration<double, std::micro>(end - start).count(),
          micros(usage.ru_utime) + micros(usage.ru_stime)};
}

// The median times of the command and of /bin/true, run in turns.
struct Medians {
  Run command;    // the median of each figure
  Run reference;  // of /bin/true
};

double medianOf(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

Medians medians(const std::vector<std::string>& command) {
  const std::vector<std::string> reference = {"/bin/true"};
  std::vector<double> wall[2];
  std::vector<double> processor[2];
  runOnce(command);  // warm the page cache
  runOnce(reference);
  for (int i = 0; i < kRuns; ++i) {
    for (int which = 0; which < 2; ++which) {
      const Run r = runOnce(which == 0 ? command : reference);
      wall[which].push_back(r.wall);
      processor[which].push_back(r.processor);
    }
  }
  return {{medianOf(wall[0]), medianOf(processor[0])}, {medianOf(wall[1]), medianOf(processor[1])}};
}

// The peak resident memory (kB) of one run and the milliseconds from spawn to its first byte
// of output, which is read from a pipe and thrown away.
struct StreamFigures {
  long peakKb;
  double firstByteMs;
};

StreamFigures streamOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "design_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  ::close(pipeFds[1]);
  posix_spawn_file_actions_destroy(&actions);
  char buffer[65536];
  double firstByteMs = -1;
  while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
    if (firstByteMs < 0) {
      firstByteMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "design_bench: %s failed\n", argv[0]);
    std::exit(1);
  }
  return {usage.ru_maxrss, firstByteMs};
}

// While it lives, this process and what it starts may run on one core only: the first of
// those it was given.
class OneCore {
 public:
  OneCore() {
    CPU_ZERO(&given_);
    if (sched_getaffinity(0, sizeof given_, &given_) != 0) std::exit(1);
    int first = 0;
    while (!CPU_ISSET(first, &given_)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) std::exit(1);
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
  ~OneCore() { sched_setaffinity(0, sizeof given_, &given_); }

 private:
  cpu_set_t given_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  struct Figure {
    const char* name;
    std::vector<std::string> command;
    double goal;           // at most this many times /bin/true
    bool oneCore = false;  // the command and /bin/true on one core alike
  };
  const Figure figures[] = {
      {"one design, E192",
       {program, "design", "pi", "--zin", "50", "--zout", "75", "--loss", "10", "--power", "10",
        "--series", "E192"},
       1.5},
      {"--table 0.1:60:0.1, E96 (600 designs)",
       {program, "design", "t", "--table", "0.1:60:0.1", "--series", "E96"},
       5},
      {"pi --table 0.1:60:0.1, E96, json",
       {program, "design", "pi", "--table", "0.1:60:0.1", "--series", "E96", "--format", "json"},
       3},
      {"  the same, --parts 2 --tolerance 1",
       {program, "design", "pi", "--table", "0.1:60:0.1", "--series", "E96", "--format", "json",
        "--parts", "2", "--tolerance", "1"},
       10},
      {"pi --table ..., json, one core",
       {program, "design", "pi", "--table", "0.1:60:0.1", "--series", "E96", "--format", "json"},
       3,
       true},
      {"  --parts 2 --tolerance 1, one core",
       {program, "design", "pi", "--table", "0.1:60:0.1", "--series", "E96", "--format", "json",
        "--parts", "2", "--tolerance", "1"},
       10,
       true},
      {"a 201-point sweep, 0603, json",
       {program, "design", "pi", "--loss", "20", "--package", "0603", "--frequency", "1M:20G",
        "--format", "json"},
       3},
      {"step, 7 sections, E24 pairs, 128 settings",
       {program, "design", "step", "--bits", "7", "--step", "0.5", "--parts", "2", "--power", "1",
        "--settings", "all"},
       5},
  };
  // The goal holds the wall time; on a machine busy with other work the processor time is the
  // steadier ratio.
  std::printf("%-40s %11s %10s %7s %8s %10s %7s\n", "figure (median)", "wall", "/bin/true", "ratio",
              "goal", "processor", "ratio");
  for (const Figure& f : figures) {
    std::optional<OneCore> pinned;
    if (f.oneCore) pinned.emplace();
    const Medians m = medians(f.command);
    pinned.reset();
    const double ratio = m.command.wall / m.reference.wall;
    char goal[32];
    std::snprintf(goal, sizeof goal, "<= %gx", f.goal);
    std::printf("%-40s %8.2f ms %7.2f ms %6.2fx %8s %7.2f ms %6.2fx %s\n", f.name,
                m.command.wall / 1000, m.reference.wall / 1000, ratio, goal,
                m.command.processor / 1000, m.command.processor / m.reference.processor,
                ratio <= f.goal ? "" : "MISSED");
  }
  // 5.8 to 105.7 dB in steps of 0.001: 99,901 designs, about 150 MB of JSON.
  const std::vector<std::string> table = {
      program,           "design",   "h",    "--zin",   "50", "--zout",   "75",  "--table",
      "5.8:105.7:0.001", "--series", "E192", "--power", "1",  "--format", "json"};
  const StreamFigures stream = streamOnce(table);
  constexpr long kMostPeakKb = 8000;
  std::printf("%-40s %8.1f MB %28s\n", "100,000-row JSON table: peak memory",
              stream.peakKb / 1000.0, stream.peakKb <= kMostPeakKb ? "<= 8 MB" : "<= 8 MB MISSED");
  std::printf("%-40s %8.1f ms %28s\n", "100,000-row JSON table: first byte", stream.firstByteMs,
              stream.firstByteMs < 50 ? "< 50 ms" : "< 50 ms MISSED");
  return 0;
}
