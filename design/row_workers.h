// SPDX-License-Identifier: MIT
#pragma once
// A table's rows made on several threads at once and taken strictly in order by the one thread
// that writes them. The workers make rows ahead of the writer, never more than a window's worth
// ahead, so that a table of any length holds a constant number of rows; without workers the
// writer makes each row itself and no thread is started.

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

// How many rows `workers` workers may hold made or being made ahead of the writer: eight
// each, or of large rows one each and one more made (a design with its frequency response at
// 10,001 points takes megabytes, and so long to make that the workers are seldom woken).
constexpr int rowWindow(int workers, bool largeRows = false) {
  return largeRows ? workers + 1 : 8 * workers;
}

template <class Row>
class RowWorkers {
 public:
  // Makes rows 0 to `rows` - 1 with `make`, which is called from up to `workers` threads at
  // once, at most `window` rows (at least 2) ahead of the writer.
  RowWorkers(int rows, int workers, int window, std::function<Row(int row)> make)
      : rows_(rows),
        window_(std::max(window, 2)),
        mostWorkers_(kRowThreads ? std::max(workers, 0) : 0),
        serial_(mostWorkers_ == 0),
        make_(std::move(make)) {
    if (serial_) return;
    slots_.resize(static_cast<std::size_t>(window_));
    threads_.reserve(static_cast<std::size_t>(mostWorkers_));
  }
  RowWorkers(const RowWorkers&) = delete;
  RowWorkers& operator=(const RowWorkers&) = delete;
  // Each worker ends once the row it is making is made; no later row is started.
  ~RowWorkers() { stop(); }

  // The next row in order, once it is made; what making it threw is thrown here, at its turn,
  // and no row after it is started. Called no more after it throws.
  Row next() {
    if (serial_) return make_(taken_++);
    std::optional<Row> made;
    std::exception_ptr failure;
    {
      std::unique_lock lock(mutex_);
      Slot& slot = slots_[static_cast<std::size_t>(taken_ % window_)];
      while (!slot.done) {
        if (mayStart() && wantsAnotherWorker()) {
          lock.unlock();
          startWorker();
          lock.lock();
        } else if (mayStart()) {
          // Rather than wait for its row, the writer makes the next one not yet started; what
          // it makes while a worker is still starting does not count.
          if (workersRunning_ == static_cast<int>(threads_.size())) ++madeByWriter_;
          makeNext(lock);
        } else {
          // Every row the window holds is started: the writer's own is being made.
          ++writerWaiting_;
          ready_.wait(lock);
          --writerWaiting_;
        }
      }
      made.swap(slot.row);
      failure = std::exchange(slot.failure, nullptr);
      slot.done = false;
      ++taken_;
      // Workers that found the window full wait until half of it is free, so that they are
      // woken once for several rows rather than once a row; one at a time, so that a table
      // whose writing is slower than its designs keeps the others asleep.
      if (workersWaiting_ > 0 && claimed_ - taken_ <= window_ / 2) room_.notify_one();
    }
    if (failure) std::rethrow_exception(failure);
    return std::move(*made);
  }

 private:
  struct Slot {
    std::optional<Row> row;
    std::exception_ptr failure;
    bool done = false;  // made, or failed, and not yet taken
  };

  // A worker is started at the first row, and another each time the writer has had to make
  // so many rows itself since the last: a table whose writing takes longer than its designs
  // keeps one worker, which is all it needs.
  bool wantsAnotherWorker() const {
    constexpr int kWriterRowsForAnotherWorker = 16;
    return static_cast<int>(threads_.size()) < mostWorkers_ &&
           (threads_.empty() || madeByWriter_ >= kWriterRowsForAnotherWorker);
  }

  void startWorker() {
    madeByWriter_ = 0;
    if constexpr (kRowThreads) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        // The system gives no more threads: those started and the writer make the rows.
        mostWorkers_ = static_cast<int>(threads_.size());
      }
    }
  }

  // With the lock held: whether another row may be started.
  bool mayStart() const { return !stopping_ && claimed_ < rows_ && claimed_ - taken_ < window_; }

  // With the lock held, which it lets go while it makes the row: starts the next row, makes it
  // and leaves it, or what making it threw, in its slot.
  void makeNext(std::unique_lock<std::mutex>& lock) {
    const int row = claimed_++;
    lock.unlock();
    std::optional<Row> made;
    std::exception_ptr failure;
    try {
      made.emplace(make_(row));
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    Slot& slot = slots_[static_cast<std::size_t>(row % window_)];
    slot.row.swap(made);
    slot.failure = failure;
    slot.done = true;
    // Rows are started in order, so every row before a failed one is started already and
    // will be made; none after it is needed.
    if (failure) stopping_ = true;
    if (row == taken_ && writerWaiting_ > 0) ready_.notify_one();
  }

  void work() {
    std::unique_lock lock(mutex_);
    ++workersRunning_;
    for (;;) {
      if (!stopping_ && claimed_ < rows_ && claimed_ - taken_ >= window_) {
        ++workersWaiting_;
        room_.wait(lock, [this] { return stopping_ || claimed_ - taken_ <= window_ / 2; });
        --workersWaiting_;
      }
      if (!mayStart()) return;
      makeNext(lock);
    }
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  const int rows_;
  const int window_;
  int mostWorkers_;    // less once the system gives no more threads
  const bool serial_;  // no worker at all: each row made as it is taken
  const std::function<Row(int row)> make_;
  std::vector<Slot> slots_;  // row r in slot r % window_
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;  // the writer's next row is made
  std::condition_variable room_;   // the window has room for rows again, or the work stops
  int claimed_ = 0;                // rows started, by a worker or by the writer
  int taken_ = 0;                  // rows handed to the writer
  int workersWaiting_ = 0;
  int writerWaiting_ = 0;
  int workersRunning_ = 0;  // workers that have begun their work
  int madeByWriter_ = 0;    // since the last worker was started and began
  bool stopping_ = false;
};

}  // namespace design
