// SPDX-License-Identifier: MIT
#pragma once
// A thread that begins on a core chosen for it and is then free to move as the system sees fit.
// Left to the system, a new thread was often put on its starter's own core, where one of the
// two waited a millisecond or more for the other to be moved away; a table's workers begin each
// on a core of its own instead.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace design {

// The stacks of several threads, mapped together before the first of them starts, each of the
// size the system gives a thread and with a page below it that no thread may touch, so that one
// that overflows its stack is stopped there. The system maps a thread's stack when it starts
// it, and once other threads of the process run, the changes to the process's memory that this
// takes made each start of a table's workers take some 100 us more.
class WorkerStacks {
 public:
  // Room for `count` stacks; none where it cannot be mapped (each thread then has the system's).
  explicit WorkerStacks(int count);
  WorkerStacks(const WorkerStacks&) = delete;
  WorkerStacks& operator=(const WorkerStacks&) = delete;
  // Only once every thread that ran on them has ended.
  ~WorkerStacks();

  // Stack `index`, or an empty span when there is none.
  std::span<std::byte> operator[](int index) const;

 private:
  // Where stack `index` begins, above its guard.
  std::byte* stackAt(int index) const;

  std::byte* mapped_ = nullptr;
  [[maybe_unused]] std::size_t mappedSize_ = 0;  // unused where no stack is mapped (no glibc)
  std::size_t guardSize_ = 0;                    // below each stack
  std::size_t stackSize_ = 0;
  int count_ = 0;
};

class WorkerThread {
 public:
  // Starts `run` on a new thread that begins on core `core` (-1: wherever the system puts it),
  // on `stack` (empty: one that the system maps). Throws std::system_error where the system
  // gives no more threads, std::bad_alloc where there is no memory for one.
  WorkerThread(int core, std::function<void()> run, std::span<std::byte> stack = {});
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Waits for `run` to return.
  ~WorkerThread();

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// The cores that `workers` threads begin on, one each: those this process may run on, in turn
// from the one after the calling thread's own, which comes last (all -1 where they are not
// known).
std::vector<int> workerCores(int workers);

}  // namespace design
