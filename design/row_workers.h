// SPDX-License-Identifier: MIT
#pragma once
// A table's rows made on several threads at once and taken strictly in order by the one thread
// that writes them. The rows are handed over in blocks of several, each made whole by one
// thread into a block that the workers reuse, so that a thread takes the lock once for several
// rows and keeps what it works with in its own core's cache; never more than a window of blocks
// is made ahead of the writer, so that a table of any length holds a constant number of rows.
// Without workers the writer makes each row itself and no thread is started.

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "design/worker_thread.h"

namespace design {

// A build for a browser without threads makes every row on the writer's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kRowThreads = false;
#else
inline constexpr bool kRowThreads = true;
#endif

// The cores this process may run on (its affinity mask, so `taskset -c 0` gives 1); at least 1.
int availableCores();

// How many threads make the rows of a table of `rows` rows on `cores` cores (0: those this
// process may run on, asked only of a table long enough) besides the one that writes them:
// none on one core, or where the table is too short for starting threads to pay.
int rowWorkers(int cores, int rows);

// How rows are grouped for `workers` workers: so many rows a block (the first block is the
// first row alone, so that it is out at once), and so many blocks made or being made ahead of
// the writer. Large rows (a design with its frequency response at 10,001 points takes
// megabytes, and so long to make that the workers are seldom woken) go one a block, one block
// a worker and one more.
struct RowBlocks {
  int rows = 1;
  int window = 2;
};
constexpr RowBlocks rowBlocks(int workers, bool largeRows = false) {
  if (largeRows) return {.rows = 1, .window = std::max(workers + 1, 2)};
  return {.rows = 8, .window = std::max(2 * workers + 1, 2)};
}

// `Block` is what a block's rows are made into (a std::string of their text, a std::vector of
// designs); each thread's rows go into blocks through `make`.
template <class Block>
class RowWorkers {
 public:
  // Makes row `row` into `block`, which holds the rows of its block before it: called from up to
  // `workers` + 1 threads at once, `thread` 0 being the writer's and 1 to `workers` each
  // worker's own, so that a thread can keep what it needs from row to row.
  using Make = std::function<void(int row, int thread, Block& block)>;
  // Called first on each worker's thread, before it starts others or makes a row: what a thread
  // keeps from row to row is best made there. A thread's first allocation maps the memory that
  // the C library keeps for the thread's allocations; made later, while the others ran, this
  // took the last workers up to 150 us more.
  using Begin = std::function<void(int thread)>;
  // Called on the thread that made a block's rows, after the last of them (or after those made
  // before one that threw) and before the writer takes it: what its rows left to add to it.
  using EndBlock = std::function<void(int thread, Block& block)>;

  // Makes rows 0 to `rows` - 1 with `make`, grouped as `blocks` says.
  RowWorkers(int rows, int workers, RowBlocks blocks, Make make, Begin begin = {},
             EndBlock endBlock = {})
      : rows_(rows),
        blockRows_(std::max(blocks.rows, 1)),
        blockCount_(rows <= 0 ? 0 : 1 + (rows - 1 + blockRows_ - 1) / blockRows_),
        window_(std::max(blocks.window, 2)),
        mostWorkers_(kRowThreads ? std::max(workers, 0) : 0),
        make_(std::move(make)),
        begin_(std::move(begin)),
        endBlock_(std::move(endBlock)) {
    if (mostWorkers_ == 0) return;
    slots_.resize(static_cast<std::size_t>(window_));
    cores_ = workerCores(mostWorkers_);
    stacks_ = std::make_unique<WorkerStacks>(mostWorkers_);
    threads_.resize(static_cast<std::size_t>(mostWorkers_));
  }
  RowWorkers(const RowWorkers&) = delete;
  RowWorkers& operator=(const RowWorkers&) = delete;
  // Each worker ends once the block it is making is made; no later block is started.
  ~RowWorkers() { stop(); }

  // Hands the blocks to `take(block, firstRow)` in order, on this thread, and stops
  // when `take` gives false (returning false). Where making a row threw, the rows of its block
  // before it are taken and then what it threw is thrown, and no row after it is started; what
  // starting a thread or `begin` threw (but for the system's refusal of one more thread, which
  // leaves the rows to those started) is thrown at the next block, or after the last. Called
  // once.
  template <class Take>
  bool takeInOrder(Take&& take) {
    if (mostWorkers_ == 0) return takeEachRow(take);
    startWorker(0);
    for (int b = 0; b < blockCount_; ++b) {
      Slot& slot = slots_[static_cast<std::size_t>(b % window_)];
      std::exception_ptr failure;
      {
        std::unique_lock lock(mutex_);
        while (!slot.done) {
          if (startFailure_) std::rethrow_exception(startFailure_);
          if (mayStart()) {
            // Rather than wait for its block, the writer makes the next one not yet started.
            makeNext(lock, 0);
          } else {
            // Every block the window holds is started: the writer's own is being made.
            ++writerWaiting_;
            ready_.wait(lock);
            --writerWaiting_;
          }
        }
        failure = slot.failure;
      }
      const bool more = slot.count == 0 || take(slot.block, firstRowOf(b));
      if (failure) std::rethrow_exception(failure);
      if (!more) return false;
      std::lock_guard lock(mutex_);
      slot.done = false;
      ++taken_;
      // Workers that found the window full wait until half of it is free, so that they are
      // woken once for several blocks rather than once a block; one at a time, so that a
      // table whose writing is slower than its designs keeps the others asleep.
      if (workersWaiting_ > 0 && claimed_ - taken_ <= window_ / 2) room_.notify_one();
    }
    // A worker may begin, and fail to, after the last block is taken: once every worker has
    // ended, what one threw is thrown as at a next block, rather than lost.
    stop();
    if (startFailure_) std::rethrow_exception(startFailure_);
    return true;
  }

 private:
  struct Slot {
    Block block;
    int count = 0;  // its rows made: fewer than its share where one failed
    std::exception_ptr failure;
    bool done = false;  // made, or failed, and not yet taken
  };

  template <class Take>
  bool takeEachRow(Take& take) {
    Block block;
    for (int row = 0; row < rows_; ++row) {
      block.clear();
      make_(row, 0, block);
      if (endBlock_) endBlock_(0, block);
      if (!take(block, row)) return false;
    }
    return true;
  }

  int firstRowOf(int b) const { return b == 0 ? 0 : 1 + (b - 1) * blockRows_; }

  // Starts the worker that makes blocks as thread `index` + 1, on a core of its own: the writer
  // starts the first, and each worker t the workers 2t and 2t + 1 before it makes anything, so
  // that the threads start one another as a tree (a thread takes its starter some 60 us) while
  // the first ones work.
  void startWorker(int index) {
    if constexpr (kRowThreads) {
      if (index >= mostWorkers_) return;
      {
        std::lock_guard lock(mutex_);
        if (stopping_ || claimed_ >= blockCount_) return;
      }
      try {
        const auto at = static_cast<std::size_t>(index);
        threads_[at] = std::make_unique<WorkerThread>(
            cores_[at], [this, index] { work(index + 1); }, (*stacks_)[index]);
      } catch (const std::system_error&) {
        // The system gives no more threads: those started and the writer make the rows.
      } catch (...) {
        // No memory for the thread: the run ends as it would had a row needed it.
        fail(std::current_exception());
      }
    }
  }

  // What starting a worker threw, for the writer to throw at its next block; no block is
  // started after it.
  void fail(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    if (!startFailure_) startFailure_ = std::move(failure);
    stopping_ = true;
    ready_.notify_all();
  }

  // With the lock held: whether another block may be started.
  bool mayStart() const {
    return !stopping_ && claimed_ < blockCount_ && claimed_ - taken_ < window_;
  }

  // With the lock held, which it lets go while it makes the block: starts the next block, makes
  // its rows on thread `thread` and leaves them, or what making one threw, in its slot.
  void makeNext(std::unique_lock<std::mutex>& lock, int thread) {
    const int b = claimed_++;
    lock.unlock();
    Slot& slot = slots_[static_cast<std::size_t>(b % window_)];
    slot.block.clear();
    slot.count = 0;
    slot.failure = nullptr;
    const int end = std::min(rows_, firstRowOf(b + 1));
    try {
      for (int row = firstRowOf(b); row < end; ++row) {
        make_(row, thread, slot.block);
        ++slot.count;
      }
    } catch (...) {
      slot.failure = std::current_exception();
    }
    if (endBlock_ && slot.count > 0) {
      try {
        endBlock_(thread, slot.block);
      } catch (...) {
        if (!slot.failure) slot.failure = std::current_exception();
      }
    }
    lock.lock();
    slot.done = true;
    // Blocks are started in order, so every block before a failed one is started already and
    // will be made; none after it is needed.
    if (slot.failure) stopping_ = true;
    if (b == taken_ && writerWaiting_ > 0) ready_.notify_one();
  }

  void work(int thread) {
    if (begin_) {
      try {
        begin_(thread);
      } catch (...) {
        fail(std::current_exception());
        return;
      }
    }
    startWorker(2 * thread - 1);
    startWorker(2 * thread);
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!stopping_ && claimed_ < blockCount_ && claimed_ - taken_ >= window_) {
        ++workersWaiting_;
        room_.wait(lock, [this] { return stopping_ || claimed_ - taken_ <= window_ / 2; });
        --workersWaiting_;
      }
      if (!mayStart()) return;
      makeNext(lock, thread);
    }
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
    // A worker's starter comes before it in the list, and starts it before it makes anything:
    // once the starter has ended, the thread it started, if any, is in its place.
    for (std::unique_ptr<WorkerThread>& t : threads_) t.reset();
  }

  const int rows_;
  const int blockRows_;   // rows a block after the first
  const int blockCount_;  // blocks in the table
  const int window_;
  const int mostWorkers_;
  const Make make_;
  const Begin begin_;
  const EndBlock endBlock_;
  std::vector<Slot> slots_;  // block b in slot b % window_
  std::vector<int> cores_;   // where each worker begins
  // Mapped before the first worker starts, and there until the last has ended.
  std::unique_ptr<WorkerStacks> stacks_;
  std::vector<std::unique_ptr<WorkerThread>> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;  // the writer's next block is made
  std::condition_variable room_;   // the window has room for blocks again, or the work stops
  int claimed_ = 0;                // blocks started, by a worker or by the writer
  int taken_ = 0;                  // blocks handed to the writer
  int workersWaiting_ = 0;
  int writerWaiting_ = 0;
  bool stopping_ = false;
  std::exception_ptr startFailure_;  // what starting a worker threw, for the writer to throw
};

}  // namespace design
