// SPDX-License-Identifier: MIT
// A table's rows made on several threads and written in order: the rows come in order and no
// more than a window ahead, a failed row is thrown at its turn, one core starts no thread; and
// the design command writes the same bytes on several cores as on one.

#include "design/row_workers.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "design/command_detail.h"

namespace {

using design::rowWindow;
using design::RowWorkers;

void raiseTo(std::atomic<int>& highest, int row) {
  int seen = highest.load();
  while (seen < row && !highest.compare_exchange_weak(seen, row)) {
  }
}

// Some rows take far longer than others, so that the workers finish them out of order.
int slowly(int row) {
  volatile int sum = 0;
  for (int i = 0; i < (row % 5 == 0 ? 20000 : 10); ++i) sum = sum + i;
  return row;
}

TEST(RowWorkers, HandsOverEveryRowInOrderAndNoMoreThanTheWindowAhead) {
  struct Case {
    int workers, window;
  };
  for (const Case c : {Case{0, 0}, Case{1, rowWindow(1)}, Case{3, 2}, Case{3, rowWindow(3, true)},
                       Case{8, rowWindow(8)}}) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, window " << c.window);
    std::atomic<int> highestStarted{-1};
    RowWorkers<std::vector<int>> rows(3000, c.workers, c.window, [&highestStarted](int row) {
      raiseTo(highestStarted, row);
      return std::vector<int>(static_cast<std::size_t>(row % 7 + 1), slowly(row));
    });
    for (int row = 0; row < 3000; ++row) {
      ASSERT_EQ(rows.next(), std::vector<int>(static_cast<std::size_t>(row % 7 + 1), row));
      ASSERT_LE(highestStarted.load(), row + std::max(1, c.window));
    }
  }
}

TEST(RowWorkers, AFailedRowIsThrownAtItsTurnAfterEveryRowBeforeIt) {
  for (const int workers : {0, 1, 4}) {
    SCOPED_TRACE(workers);
    std::atomic<int> highestStarted{-1};
    {
      RowWorkers<int> rows(100000, workers, rowWindow(workers), [&highestStarted](int row) {
        raiseTo(highestStarted, row);
        if (row == 37) throw std::length_error("row 37");
        return slowly(row);
      });
      for (int row = 0; row < 37; ++row) ASSERT_EQ(rows.next(), row);
      EXPECT_THROW(rows.next(), std::length_error);
    }
    EXPECT_LE(highestStarted.load(), 37 + rowWindow(workers));
  }
}

// As when the reader has gone: the writer stops taking rows, and the workers stop with it.
TEST(RowWorkers, WorkersStopWhenTheWriterStops) {
  std::atomic<int> made{0};
  {
    RowWorkers<int> rows(1000000, 4, rowWindow(4), [&made](int row) {
      ++made;
      return slowly(row);
    });
    for (int row = 0; row < 10; ++row) ASSERT_EQ(rows.next(), row);
  }
  EXPECT_LE(made.load(), 10 + rowWindow(4));
}

TEST(RowWorkers, OneCoreOrAShortTableStartsNoThread) {
  EXPECT_EQ(design::rowWorkers(1, 100000), 0);
  EXPECT_EQ(design::rowWorkers(16, 3), 0);
  EXPECT_EQ(design::rowWorkers(0, 1), 0);
  EXPECT_EQ(design::rowWorkers(2, 600), 1);
  const std::thread::id writer = std::this_thread::get_id();
  RowWorkers<std::thread::id> serial(50, 0, rowWindow(0),
                                     [](int) { return std::this_thread::get_id(); });
  for (int row = 0; row < 50; ++row) ASSERT_EQ(serial.next(), writer);
}

TEST(RowWorkers, WorkersMakeRowsBesideTheWriter) {
  // The first row is done only once another thread has made a row.
  std::atomic<std::thread::id> firstMaker{};
  std::atomic<bool> otherMade{false};
  RowWorkers<std::thread::id> rows(50, 2, rowWindow(2), [&firstMaker, &otherMade](int row) {
    const std::thread::id self = std::this_thread::get_id();
    if (row == 0) {
      firstMaker = self;
      while (!otherMade) std::this_thread::yield();
    } else {
      while (firstMaker.load() == std::thread::id()) std::this_thread::yield();
      if (self != firstMaker.load()) otherMade = true;
    }
    return self;
  });
  std::vector<std::thread::id> makers;
  for (int row = 0; row < 50; ++row) makers.push_back(rows.next());
  std::sort(makers.begin(), makers.end());
  EXPECT_GE(std::unique(makers.begin(), makers.end()) - makers.begin(), 2);
}

// `taskset -c 0` leaves one core, whatever the machine has.
TEST(RowWorkers, TheCoresAreThoseTheProcessMayRunOn) {
  int cores = 0, workers = -1;
  std::thread pinned([&cores, &workers] {
    cpu_set_t mask;
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    int first = 0;
    while (!CPU_ISSET(first, &mask)) ++first;
    CPU_ZERO(&mask);
    CPU_SET(first, &mask);
    ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
    cores = design::availableCores();
    workers = design::rowWorkers(0, 600);
  });
  pinned.join();
  EXPECT_EQ(cores, 1);
  EXPECT_EQ(workers, 0);
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome runOnCores(std::vector<std::string_view> arguments, int cores) {
  arguments.insert(arguments.begin(), "design");
  std::ostringstream out, err;
  const int status = design::detail::runDesignOnCores(arguments, out, err, cores);
  return {status, out.str(), err.str()};
}

TEST(DesignTableOnCores, SeveralCoresWriteTheBytesOfOne) {
  const std::vector<std::vector<std::string_view>> commands = {
      {"pi", "--table", "0.1:30:0.1", "--series", "E96"},
      {"pi", "--table", "0.1:30:0.1", "--series", "E96", "--format", "json"},
      {"pi", "--table", "0.1:30:0.1", "--series", "E96", "--format", "csv"},
      {"pi", "--table", "0.1:30:0.1", "--series", "E96", "--format", "spice"},
      {"h", "--zin", "50", "--zout", "75", "--table", "6:40:0.5", "--parts", "2", "--tolerance",
       "1", "--power", "1", "--format", "json"},
      {"t", "--table", "1:40:0.5", "--package", "0603", "--power", "0.5", "--frequency", "1M:6G:11",
       "--format", "json"},
  };
  for (const std::vector<std::string_view>& command : commands) {
    std::string joined;
    for (const std::string_view a : command) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Outcome one = runOnCores(command, 1);
    ASSERT_EQ(one.status, 0) << one.err;
    for (const int cores : {2, 5}) {
      const Outcome several = runOnCores(command, cores);
      EXPECT_EQ(several.status, 0);
      EXPECT_EQ(several.err, "");
      EXPECT_TRUE(several.out == one.out) << cores << " cores";
    }
  }
}

// The rows before the one that needs too many parts are written, then its message alone, in
// every format of a table.
TEST(DesignTableOnCores, ARowThatFailsEndsTheTableAsOnOneCore) {
  for (const std::string_view format : {"csv", "json", "text"}) {
    SCOPED_TRACE(format);
    const std::vector<std::string_view> command = {
        "pi", "--table", "1:60:0.5", "--package", "0201", "--power", "0.5", "--format", format};
    const Outcome one = runOnCores(command, 1);
    ASSERT_EQ(one.status, 2);
    ASSERT_EQ(one.err.rfind("attenuator: --package 0201: R4 dissipates ", 0), 0) << one.err;
    if (format == "csv") {
      // Far into the table and far from its end: the header and 3 lines a row.
      const auto lines = std::count(one.out.begin(), one.out.end(), '\n');
      ASSERT_GT(lines, 1 + 3 * 20);
      ASSERT_LT(lines, 1 + 3 * 100);
    }
    const Outcome several = runOnCores(command, 5);
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.err, one.err);
    EXPECT_TRUE(several.out == one.out);
  }
}

}  // namespace
