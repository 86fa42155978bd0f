// SPDX-License-Identifier: MIT
// A table's worker threads: each begins on a core of its own, none the starter's, and once
// begun may run anywhere the process may; the thread has run to its end once its handle is gone;
// stacks mapped for them are apart, writable from end to end, with a page below each that stops
// a thread that overflows, and a thread given one runs on it.

#include "design/worker_thread.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using design::workerCores;
using design::WorkerStacks;
using design::WorkerThread;

cpu_set_t processCores() {
  cpu_set_t mask;
  EXPECT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  return mask;
}

TEST(WorkerThread, TheCoresAreTheProcessesOwnEachOnceAndNotTheStartersWhileThereAreMore) {
  const cpu_set_t mask = processCores();
  const int count = CPU_COUNT(&mask);
  // The starter's core as workerCores saw it: the same before and after, as the test's thread
  // may be moved meanwhile.
  int own = -1;
  std::vector<int> cores;
  for (int tries = 0; tries < 100; ++tries) {
    own = sched_getcpu();
    cores = workerCores(count + 2);
    if (sched_getcpu() == own) break;
  }
  ASSERT_EQ(cores.size(), static_cast<std::size_t>(count + 2));
  std::set<int> seen;
  for (int i = 0; i < count; ++i) {
    const int core = cores[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    ASSERT_GE(core, 0);
    EXPECT_TRUE(CPU_ISSET(core, &mask));
    EXPECT_TRUE(seen.insert(core).second);
    // The starter's own core only once every other one is taken.
    if (i < count - 1) {
      EXPECT_NE(core, own);
    }
  }
  // More workers than cores: the rest go wherever the system puts them.
  EXPECT_EQ(cores[static_cast<std::size_t>(count)], -1);
  EXPECT_EQ(cores[static_cast<std::size_t>(count + 1)], -1);
  EXPECT_TRUE(workerCores(0).empty());
}

TEST(WorkerThread, RunsToItsEndAndIsThenFreeToRunOnEveryCoreOfTheProcess) {
  const cpu_set_t mask = processCores();
  const std::vector<int> cores = workerCores(2);
  for (const int core : {cores[0], cores[1], -1}) {
    SCOPED_TRACE(core);
    std::atomic<bool> ran{false};
    cpu_set_t seen;
    CPU_ZERO(&seen);
    {
      const WorkerThread thread(core, [&ran, &seen] {
        sched_getaffinity(0, sizeof seen, &seen);
        ran = true;
      });
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(CPU_EQUAL(&seen, &mask));
  }
}

TEST(WorkerStacks, AreApartAndWritableWithAGuardBelowEach) {
  const WorkerStacks stacks(3);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::span<std::byte> stack = stacks[i];
    // At least the 16 kB that the C library asks of a thread's stack, in whole pages.
    ASSERT_GE(stack.size(), std::size_t{16384});
    EXPECT_EQ(stack.size() % page, 0U);
    std::memset(stack.data(), 0x5a, page);
    std::memset(stack.data() + stack.size() - page, 0x5a, page);
    if (i > 0) {
      EXPECT_GE(stack.data(), stacks[i - 1].data() + stacks[i - 1].size() + page);
    }
    EXPECT_DEATH(*(stack.data() - 1) = std::byte{1}, "");
  }
  EXPECT_TRUE(stacks[3].empty());
  EXPECT_TRUE(stacks[-1].empty());
  EXPECT_TRUE(WorkerStacks(0)[0].empty());
}

TEST(WorkerThread, RunsOnTheStackItIsGiven) {
  const WorkerStacks stacks(1);
  const std::span<std::byte> stack = stacks[0];
  std::atomic<std::uintptr_t> local{0};
  {
    const WorkerThread thread(
        -1,
        [&local] {
          const std::byte here{};
          local = reinterpret_cast<std::uintptr_t>(&here);
        },
        stack);
  }
  const auto from = reinterpret_cast<std::uintptr_t>(stack.data());
  EXPECT_GE(local.load(), from);
  EXPECT_LT(local.load(), from + stack.size());
}

}  // namespace
