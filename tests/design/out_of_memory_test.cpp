// SPDX-License-Identifier: MIT
// `attenuator design` when memory runs out: the allocation that fails may be any one of the
// run, on the writer's thread or on one that designs a table's rows ahead of it, and each time
// the run ends with one line on standard error and status 1.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "design/command_detail.h"

namespace {

// Counts allocations while armed, on every thread; the one numbered `gFailAt` throws.
std::atomic<long> gAllocations = 0;
std::atomic<long> gFailAt = -1;  // -1: none fails
std::atomic<bool> gArmed = false;
std::atomic<bool> gFailed = false;  // the allocation numbered `gFailAt` came, and threw

}  // namespace

void* operator new(std::size_t size) {
  if (gArmed && ++gAllocations == gFailAt) {
    gFailed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// This operator new takes its memory from malloc, so free is the matching release; the
// compiler cannot see that pairing across the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

// Keeps what is written in a fixed buffer, so that writing needs no memory of its own.
class FixedBuffer final : public std::streambuf {
 public:
  FixedBuffer() { setp(text_, text_ + sizeof text_); }
  std::string_view text() const { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }

 protected:
  // A full buffer starts again: only the end of a long output is kept.
  int_type overflow(int_type c) override {
    setp(text_, text_ + sizeof text_);
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

 private:
  char text_[1 << 16];
};

struct Outcome {
  int status;
  bool failed;  // an allocation failed
  std::string err;
};

// On `cores` cores, so that a table long enough is designed on several threads.
Outcome runFailing(const std::vector<std::string_view>& arguments, int cores, long failAt) {
  FixedBuffer outBuffer, errBuffer;
  std::ostream out(&outBuffer), err(&errBuffer);
  gAllocations = 0;
  gFailAt = failAt;
  gFailed = false;
  gArmed = true;
  const int status = design::detail::runDesignOnCores(arguments, out, err, cores);
  gArmed = false;
  return {status, gFailed, std::string(errBuffer.text())};
}

struct Command {
  std::vector<std::string_view> arguments;
  int cores;
};

TEST(DesignOutOfMemory, AnyFailedAllocationIsOneLineAndStatusOne) {
  const std::vector<Command> commands = {
      {{"design", "h", "--zin", "50", "--zout", "75", "--table", "6:7:0.5", "--series", "E12",
        "--power", "1", "--format", "json"},
       1},
      {{"design", "o", "--zin", "50", "--zout", "75", "--table", "6:7:0.5", "--power", "1"}, 1},
      {{"design", "pi", "--loss", "10", "--power", "1", "--format", "csv"}, 1},
      {{"design", "h", "--zin", "600", "--zout", "150", "--table", "15:16:1", "--power", "1",
        "--parts", "2", "--format", "spice"},
       1},
      {{"design", "t", "--loss", "10"}, 1},
      {{"design", "t", "--table", "1:64:1"}, 4},
  };
  for (const Command& command : commands) {
    const std::string_view network = command.arguments[1];
    // The first run also fills the program's lasting tables; the second counts one design's.
    runFailing(command.arguments, command.cores, -1);
    const Outcome whole = runFailing(command.arguments, command.cores, -1);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const long allocations = gAllocations;
    ASSERT_GT(allocations, 10);
    // On several threads a run takes one or two allocations fewer where it starts fewer
    // threads, and then none fails: the run must succeed.
    for (long failAt = 1; failAt <= allocations; ++failAt) {
      const Outcome r = runFailing(command.arguments, command.cores, failAt);
      if (!r.failed && command.cores > 1) {
        ASSERT_EQ(r.status, 0) << network << ", allocation " << failAt << ": " << r.err;
        continue;
      }
      ASSERT_TRUE(r.failed) << network << ", allocation " << failAt;
      ASSERT_EQ(r.status, 1) << network << ", allocation " << failAt;
      ASSERT_EQ(r.err, "attenuator: out of memory\n") << network << ", allocation " << failAt;
    }
  }
}

}  // namespace
