// SPDX-License-Identifier: MIT
#pragma once
// A thread that begins on a core chosen for it and is then free to move as the system sees fit.
// Left to the system, a new thread was often put on its starter's own core, where one of the
// two waited a millisecond or more for the other to be moved away; a table's workers begin each
// on a core of its own instead.

#include <functional>
#include <memory>
#include <vector>

namespace design {

class WorkerThread {
 public:
  // Starts `run` on a new thread that begins on core `core` (-1: wherever the system puts it).
  // Throws std::system_error where the system gives no more threads, std::bad_alloc where there
  // is no memory for one.
  WorkerThread(int core, std::function<void()> run);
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
