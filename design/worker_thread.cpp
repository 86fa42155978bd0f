// SPDX-License-Identifier: MIT
#include "design/worker_thread.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

#if defined(__GLIBC__)
#include <sched.h>
#define ATTENUATOR_PLACED_THREADS 1
#else
#define ATTENUATOR_PLACED_THREADS 0
#endif

namespace design {

struct WorkerThread::Handle {
  pthread_t thread{};
};

namespace {

// What the new thread is given: what it runs, and the cores it may move to once begun.
struct Start {
  std::function<void()> run;
#if ATTENUATOR_PLACED_THREADS
  cpu_set_t allowed{};
  bool placed = false;
#endif
};

void* begin(void* given) {
  const std::unique_ptr<Start> start(static_cast<Start*>(given));
#if ATTENUATOR_PLACED_THREADS
  if (start->placed) sched_setaffinity(0, sizeof start->allowed, &start->allowed);
#endif
  start->run();
  return nullptr;
}

}  // namespace

WorkerThread::WorkerThread(int core, std::function<void()> run)
    : handle_(std::make_unique<Handle>()) {
  auto start = std::make_unique<Start>();
  start->run = std::move(run);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw std::bad_alloc();
#if ATTENUATOR_PLACED_THREADS
  if (core >= 0 && core < CPU_SETSIZE &&
      sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0) {
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(core, &first);
    start->placed = pthread_attr_setaffinity_np(&attributes, sizeof first, &first) == 0;
  }
#else
  (void)core;
#endif
  int failure = pthread_create(&handle_->thread, &attributes, &begin, start.get());
#if ATTENUATOR_PLACED_THREADS
  if (failure == EINVAL && start->placed) {
    // The core is not one the thread may have after all (a cpuset narrowed meanwhile).
    start->placed = false;
    failure = pthread_create(&handle_->thread, nullptr, &begin, start.get());
  }
#endif
  pthread_attr_destroy(&attributes);
  if (failure == ENOMEM) throw std::bad_alloc();
  if (failure != 0) throw std::system_error(failure, std::generic_category(), "pthread_create");
  static_cast<void>(start.release());  // the thread's now, which frees it
}

WorkerThread::~WorkerThread() {
  pthread_join(handle_->thread, nullptr);
}

std::vector<int> workerCores(int workers) {
  std::vector<int> cores(static_cast<std::size_t>(std::max(workers, 0)), -1);
#if ATTENUATOR_PLACED_THREADS
  cpu_set_t allowed;
  const int own = sched_getcpu();
  if (own < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return cores;
  std::size_t next = 0;
  for (int step = 1; step <= CPU_SETSIZE && next < cores.size(); ++step) {
    const int core = (own + step) % CPU_SETSIZE;
    if (CPU_ISSET(core, &allowed)) cores[next++] = core;
  }
  // Fewer cores than workers: the rest wherever the system puts them.
#endif
  return cores;
}

}  // namespace design
