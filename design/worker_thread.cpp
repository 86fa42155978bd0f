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
#include <sys/mman.h>
#include <unistd.h>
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

WorkerStacks::WorkerStacks(int count) {
#if ATTENUATOR_PLACED_THREADS
  if (count <= 0) return;
  // The size of the stack that the system would give, whole pages.
  pthread_attr_t defaults;
  if (pthread_attr_init(&defaults) != 0) return;
  std::size_t size = 0;
  const int asked = pthread_attr_getstacksize(&defaults, &size);
  pthread_attr_destroy(&defaults);
  const long page = sysconf(_SC_PAGESIZE);
  if (asked != 0 || page <= 0 || size == 0) return;
  guardSize_ = static_cast<std::size_t>(page);
  stackSize_ = (size + guardSize_ - 1) / guardSize_ * guardSize_;
  mappedSize_ = (guardSize_ + stackSize_) * static_cast<std::size_t>(count);
  // Untouchable as a whole, and then each stack above its guard open: no page is given until
  // it is used.
  void* mapped =
      mmap(nullptr, mappedSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapped == MAP_FAILED) return;
  mapped_ = static_cast<std::byte*>(mapped);
  for (int i = 0; i < count; ++i) {
    if (mprotect(stackAt(i), stackSize_, PROT_READ | PROT_WRITE) != 0) break;
    count_ = i + 1;
  }
#else
  (void)count;
#endif
}

WorkerStacks::~WorkerStacks() {
#if ATTENUATOR_PLACED_THREADS
  if (mapped_) munmap(mapped_, mappedSize_);
#endif
}

std::span<std::byte> WorkerStacks::operator[](int index) const {
  if (index < 0 || index >= count_) return {};
  return {stackAt(index), stackSize_};
}

std::byte* WorkerStacks::stackAt(int index) const {
  return mapped_ + static_cast<std::size_t>(index) * (guardSize_ + stackSize_) + guardSize_;
}

WorkerThread::WorkerThread([[maybe_unused]] int core, std::function<void()> run,
                           std::span<std::byte> stack)
    : handle_(std::make_unique<Handle>()) {
  auto start = std::make_unique<Start>();
  start->run = std::move(run);
  // Starts the thread on `stack`, and on core `core` where `placed`.
  const auto create = [&](bool placed) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) throw std::bad_alloc();
    if (!stack.empty()) pthread_attr_setstack(&attributes, stack.data(), stack.size());
#if ATTENUATOR_PLACED_THREADS
    start->placed = false;
    if (placed && core >= 0 && core < CPU_SETSIZE &&
        sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0) {
      cpu_set_t first;
      CPU_ZERO(&first);
      CPU_SET(core, &first);
      start->placed = pthread_attr_setaffinity_np(&attributes, sizeof first, &first) == 0;
    }
#else
    (void)placed;
#endif
    const int failure = pthread_create(&handle_->thread, &attributes, &begin, start.get());
    pthread_attr_destroy(&attributes);
    return failure;
  };
  int failure = create(true);
#if ATTENUATOR_PLACED_THREADS
  // The core is not one the thread may have after all (a cpuset narrowed meanwhile).
  if (failure == EINVAL && start->placed) failure = create(false);
#endif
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
