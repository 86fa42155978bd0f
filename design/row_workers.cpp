// SPDX-License-Identifier: MIT
#include "design/row_workers.h"

#include <algorithm>

#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace design {

namespace {

// Starting the threads takes the writer some 60 µs each, and a worker's first rows come
// slowly, against some 10 µs a row: below this many rows a table is made on the writer's
// thread alone.
constexpr int kLeastRowsForWorkers = 64;
// Each worker formats the rows it designs, so the writer only writes; still, more workers than
// this measured no faster on a 15-core machine that other work shared (six workers against
// three: the JSON table 9.7 against 8.0 ms), their start and hand-over taking what they save.
constexpr int kMostRowWorkers = 3;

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
  return std::min(cores - 1, kMostRowWorkers);
}

}  // namespace design
