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
// With more workers than this the writer is the bottleneck of every table, and the rest only
// wait.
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
