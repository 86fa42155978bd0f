// SPDX-License-Identifier: MIT
// A table's rows made on several threads and written in order: the rows come in order, in
// blocks after the first, no more than a window ahead, each thread under a number of its own; a
// failed row is thrown at its turn; one core starts no thread; and the design command writes
// the same bytes on several cores as on one.

#include "design/row_workers.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "design/command_detail.h"

namespace {

using design::rowBlocks;
using design::RowBlocks;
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

// The rows a table's blocks hand over, in the order taken, each with the row its block says it
// starts at; how far ahead of the row taken any row was started, at most.
struct Taken {
  std::vector<int> rows;
  std::vector<int> firsts;  // each block's first row, as given
  int mostAhead = 0;
};

// With `held`, each thread holds its rows back until its block ends, as a table's JSON holds
// back its numbers, and only then adds them to the block.
Taken takeAll(int rows, int workers, RowBlocks blocks, std::atomic<int>& highestStarted,
              int failAt = -1, bool held = false) {
  Taken taken;
  std::vector<std::vector<int>> heldBy(static_cast<std::size_t>(workers) + 1);
  RowWorkers<std::vector<int>> made(
      rows, workers, blocks,
      [&highestStarted, &heldBy, failAt, held](int row, int thread, std::vector<int>& block) {
        raiseTo(highestStarted, row);
        if (row == failAt) throw std::length_error("failed row");
        (held ? heldBy[static_cast<std::size_t>(thread)] : block).push_back(slowly(row));
      },
      {},
      [&heldBy](int thread, std::vector<int>& block) {
        std::vector<int>& rowsHeld = heldBy[static_cast<std::size_t>(thread)];
        block.insert(block.end(), rowsHeld.begin(), rowsHeld.end());
        rowsHeld.clear();
      });
  try {
    made.takeInOrder([&taken, &highestStarted](const std::vector<int>& block, int first) {
      taken.firsts.push_back(first);
      taken.rows.insert(taken.rows.end(), block.begin(), block.end());
      taken.mostAhead = std::max(taken.mostAhead, highestStarted.load() - taken.rows.back());
      return true;
    });
  } catch (const std::length_error&) {
    taken.rows.push_back(-1);  // where the failure came
  }
  return taken;
}

std::vector<int> upTo(int end) {
  std::vector<int> rows(static_cast<std::size_t>(end));
  for (int row = 0; row < end; ++row) rows[static_cast<std::size_t>(row)] = row;
  return rows;
}

TEST(RowWorkers, HandsOverEveryRowInOrderAndNoMoreThanTheWindowAhead) {
  struct Case {
    int workers;
    RowBlocks blocks;
    bool held = false;
  };
  for (const Case c :
       {Case{0, rowBlocks(0)}, Case{1, rowBlocks(1)}, Case{3, {.rows = 1, .window = 2}},
        Case{3, rowBlocks(3, true)}, Case{8, rowBlocks(8)}, Case{5, {.rows = 7, .window = 3}},
        Case{0, rowBlocks(0), true}, Case{5, {.rows = 7, .window = 3}, true}}) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, blocks of " << c.blocks.rows
                                    << ", window " << c.blocks.window << (c.held ? ", held" : ""));
    std::atomic<int> highestStarted{-1};
    const Taken taken = takeAll(3000, c.workers, c.blocks, highestStarted, -1, c.held);
    ASSERT_EQ(taken.rows, upTo(3000));
    // The first row comes alone, the rest in blocks of their size; never more blocks ahead
    // than the window, each at most a block long.
    if (c.workers > 0) {
      ASSERT_GE(taken.firsts.size(), 2U);
      EXPECT_EQ(taken.firsts[0], 0);
      EXPECT_EQ(taken.firsts[1], 1);
      if (taken.firsts.size() > 2) {
        EXPECT_EQ(taken.firsts[2], 1 + c.blocks.rows);
      }
      EXPECT_LE(taken.mostAhead, c.blocks.window * c.blocks.rows);
    }
  }
}

TEST(RowWorkers, AFailedRowIsThrownAtItsTurnAfterEveryRowBeforeIt) {
  for (const int workers : {0, 1, 4}) {
    for (const bool held : {false, true}) {
      SCOPED_TRACE(testing::Message() << workers << (held ? " workers, held" : " workers"));
      std::atomic<int> highestStarted{-1};
      const Taken taken = takeAll(100000, workers, rowBlocks(workers), highestStarted, 37, held);
      std::vector<int> expected = upTo(37);
      expected.push_back(-1);
      EXPECT_EQ(taken.rows, expected);
      EXPECT_LE(highestStarted.load(), 37 + rowBlocks(workers).window * rowBlocks(workers).rows);
    }
  }
}

// As when the reader has gone: the writer stops taking rows, and the workers stop with it.
TEST(RowWorkers, WorkersStopWhenTheWriterStops) {
  std::atomic<int> made{0};
  int taken = 0;
  {
    RowWorkers<std::vector<int>> rows(1000000, 4, rowBlocks(4),
                                      [&made](int row, int, std::vector<int>& block) {
                                        ++made;
                                        block.push_back(slowly(row));
                                      });
    EXPECT_FALSE(rows.takeInOrder([&taken](const std::vector<int>& block, int) {
      taken += static_cast<int>(block.size());
      return taken < 10;
    }));
  }
  EXPECT_LE(made.load(), taken + rowBlocks(4).window * rowBlocks(4).rows);
}

TEST(RowWorkers, OneCoreOrAShortTableStartsNoThread) {
  EXPECT_EQ(design::rowWorkers(1, 100000), 0);
  EXPECT_EQ(design::rowWorkers(16, 3), 0);
  EXPECT_EQ(design::rowWorkers(0, 1), 0);
  EXPECT_EQ(design::rowWorkers(2, 600), 1);
  const std::thread::id writer = std::this_thread::get_id();
  RowWorkers<std::vector<std::thread::id>> serial(
      50, 0, rowBlocks(0), [](int, int thread, std::vector<std::thread::id>& block) {
        EXPECT_EQ(thread, 0);
        block.push_back(std::this_thread::get_id());
      });
  int rows = 0;
  serial.takeInOrder([&rows, writer](const std::vector<std::thread::id>& block, int first) {
    EXPECT_EQ(first, rows);
    EXPECT_EQ(block, std::vector<std::thread::id>{writer});
    return ++rows > 0;
  });
  EXPECT_EQ(rows, 50);
}

// Each thread is given a number of its own, so that what it keeps is its alone: the writer's
// 0, the workers' 1 up to their count; each worker begins once, on its own thread, before its
// first row.
TEST(RowWorkers, WorkersMakeRowsBesideTheWriterEachUnderItsOwnNumber) {
  constexpr int kWorkers = 3;
  // The first row is done only once another thread has made a row.
  std::atomic<std::thread::id> firstMaker{};
  std::atomic<bool> otherMade{false};
  std::mutex seenMutex;
  std::map<int, std::set<std::thread::id>> threadsOf;   // by number
  std::map<int, std::vector<std::thread::id>> begunOn;  // by number
  RowWorkers<std::vector<int>> rows(
      400, kWorkers, rowBlocks(kWorkers),
      [&](int row, int thread, std::vector<int>& block) {
        const std::thread::id self = std::this_thread::get_id();
        if (row == 0) {
          firstMaker = self;
          while (!otherMade) std::this_thread::yield();
        } else {
          while (firstMaker.load() == std::thread::id()) std::this_thread::yield();
          if (self != firstMaker.load()) otherMade = true;
        }
        std::lock_guard lock(seenMutex);
        threadsOf[thread].insert(self);
        if (thread > 0) {
          EXPECT_EQ(begunOn[thread], std::vector<std::thread::id>{self});
        }
        block.push_back(row);
      },
      [&](int thread) {
        std::lock_guard lock(seenMutex);
        begunOn[thread].push_back(std::this_thread::get_id());
      });
  int taken = 0;
  rows.takeInOrder([&taken](const std::vector<int>& block, int) {
    taken += static_cast<int>(block.size());
    return true;
  });
  EXPECT_EQ(taken, 400);
  EXPECT_GE(threadsOf.size(), 2U);
  for (const auto& [number, threads] : threadsOf) {
    SCOPED_TRACE(number);
    EXPECT_GE(number, 0);
    EXPECT_LE(number, kWorkers);
    EXPECT_EQ(threads.size(), 1U);
  }
  if (threadsOf.contains(0)) {
    EXPECT_EQ(*threadsOf[0].begin(), std::this_thread::get_id());
  }
  EXPECT_FALSE(begunOn.contains(0));
}

// As when a worker finds no memory for what it keeps: the writer throws it, and no row is
// started after.
TEST(RowWorkers, WhatAWorkerThrowsAsItBeginsIsThrownByTheWriter) {
  std::atomic<int> made{0};
  int taken = 0;
  RowWorkers<std::vector<int>> rows(
      100000, 2, rowBlocks(2),
      [&made](int row, int, std::vector<int>& block) {
        ++made;
        block.push_back(slowly(row));
      },
      [](int) { throw std::length_error("nothing to keep"); });
  EXPECT_THROW(rows.takeInOrder([&taken](const std::vector<int>& block, int) {
    taken += static_cast<int>(block.size());
    return true;
  }),
               std::length_error);
  EXPECT_LE(made.load(), taken + rowBlocks(2).window * rowBlocks(2).rows);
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
