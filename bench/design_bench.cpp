// SPDX-License-Identifier: MIT
// `attenuator design` as whole processes against /bin/true: one design rounded to E192, and a
// table of 600 designs (0.1 to 60 dB in steps of 0.1) rounded to E96. Each run's output goes
// to /dev/null; the figure is the median wall time from spawn to exit.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 41;

// Microseconds from spawn to exit; the program must exit with status 0.
double runOnce(const std::vector<std::string>& command) {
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
  ::waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "design_bench: %s failed\n", argv[0]);
    std::exit(1);
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(const std::vector<std::string>& command) {
  std::vector<double> times;
  runOnce(command);  // warm the page cache
  for (int i = 0; i < kRuns; ++i) times.push_back(runOnce(command));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const double reference = median({"/bin/true"});
  struct Figure {
    const char* name;
    std::vector<std::string> command;
    double goal;  // at most this many times /bin/true
  };
  const Figure figures[] = {
      {"one design, E192",
       {program, "design", "pi", "--zin", "50", "--zout", "75", "--loss", "10", "--power", "10",
        "--series", "E192"},
       2},
      {"--table 0.1:60:0.1, E96 (600 designs)",
       {program, "design", "t", "--table", "0.1:60:0.1", "--series", "E96"},
       5},
  };
  std::printf("%-40s %16s %16s %8s %8s\n", "figure (median)", "measured", "/bin/true", "ratio",
              "goal");
  for (const Figure& f : figures) {
    const double measured = median(f.command);
    const double ratio = measured / reference;
    std::printf("%-40s %13.2f ms %13.2f ms %7.2fx %7s %s\n", f.name, measured / 1000,
                reference / 1000, ratio, ("<= " + std::to_string(int(f.goal)) + "x").c_str(),
                ratio <= f.goal ? "" : "MISSED");
  }
  return 0;
}
