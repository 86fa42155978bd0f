// SPDX-License-Identifier: MIT
#include "design/row_workers.h"

#include <algorithm>
#include <thread>

#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace design {

namespace {

// Starting the threads takes the writer some 60 µs each, and a worker's first rows come
// slowly, against some 10 µs a row: below this many rows a table is made on the writer's
// thread alone.
constexpr int kLeastRowsForWorkers = 64;
// More workers than this measured no faster on a 15-core machine: the 600-row E96 JSON table
// (5.1 ms with seven, one core 6.9 ms), the same with pairs and 1 % corners (6.4 against 15.5
// ms) and the T table as text (3.8 against 5.7 ms) took longer with ten or fourteen, their
// threads running each row more slowly, and beginning later, the more there are.
constexpr int kMostRowWorkers = 7;
// A worker is worth starting for two blocks of rows at least.
constexpr int kLeastBlocksForAWorker = 2;

}  // namespace

int availableCores() {
  if constexpr (!kRowThreads) return 1;
#if !defined(__EMSCRIPTEN__)
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

int rowWorkers(int cores, int rows) {
  if (!kRowThreads || rows < kLeastRowsForWorkers) return 0;
  if (cores == 0) cores = availableCores();
  if (cores <= 1) return 0;
  const int blocks = (rows - 1) / rowBlocks(0).rows;
  return std::min({cores - 1, kMostRowWorkers, blocks / kLeastBlocksForAWorker});
}

}  // namespace design
