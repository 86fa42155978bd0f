// SPDX-License-Identifier: MIT
// Scripted use under a careless environment: a break byte in the same read as the keys before
// it, an input that cannot be read, and an output that is full, closed, or non-blocking behind
// a slow reader.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"

namespace {

using testing_support::ChildOutput;
using testing_support::ChildRun;

// The built program with `input` as its standard input (one file, so that the program reads it
// in chunks as large as it asks for) and its standard output as `output` says.
ChildRun runProgram(const std::string& input, ChildOutput output = ChildOutput::Read) {
  const std::string binary = testing_support::programUnderTest();
  EXPECT_FALSE(binary.empty()) << "ATTENUATOR_BINARY is not set";
  if (binary.empty()) return {};
  ChildRun run = testing_support::runChild(binary, {.input = input, .output = output});
  EXPECT_FALSE(run.timedOut) << "the program did not end within 30 s";
  return run;
}

int occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// One PI calculation, 100 W in, 1 W out, 50 to 50 ohms, and Y for another.
const std::string kCalculation = "p100\r1\r50\r50\ry";
constexpr const char* kResults = "Another calculation Y/N ?";

std::string calculations(int count) {
  std::string keys = "x";
  for (int i = 0; i < count; ++i) keys += kCalculation;
  return keys;
}

TEST(HostileStream, ABreakTakesEffectOnlyAfterTheKeysBeforeIt) {
  struct Case {
    const char* name;
    std::string keys;  // read in one go by the program
    int results;       // results pages before the end
    const char* lastPrompt;
  };
  const Case cases[] = {
      {"after one calculation", calculations(1) + "\x1c", 1, "Enter P for PI-network"},
      {"after thirty", calculations(30) + "\x1c", 30, "Enter P for PI-network"},
      // Typed one at a time, the break comes at the entry of the input impedance and ends
      // the program there, the keys after it unread.
      {"inside an entry",
       "xp100\r1\r\x1c"
       "50\r50\r",
       0, "INPUT impedance ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildRun run = runProgram(c.keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(occurrences(run.out, kResults), c.results);
    const std::size_t lastFormFeed = run.out.rfind("\f\n");
    const std::string lastPage =
        run.out.substr(lastFormFeed == std::string::npos ? 0 : lastFormFeed);
    EXPECT_NE(lastPage.find(c.lastPrompt), std::string::npos) << lastPage;
  }
  // At the end of the keys the break does what the end of the input does.
  EXPECT_TRUE(runProgram(calculations(30) + "\x1c").out == runProgram(calculations(30)).out);
}

TEST(HostileStream, AFailedWriteIsReportedWithStatusOne) {
  struct Case {
    ChildOutput output;
    const char* message;
  };
  for (const Case c : {Case{ChildOutput::Full, "No space left on device"},
                       Case{ChildOutput::Closed, "Bad file descriptor"}}) {
    SCOPED_TRACE(c.message);
    const ChildRun run = runProgram(calculations(3));
    const ChildRun failed = runProgram(calculations(3), c.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, std::string("attenuator: cannot write the output: ") + c.message + "\n");
  }
}

// A folder (EISDIR) or a closed descriptor (EBADF) as the input is no empty script: nothing is
// written and the reason goes to standard error.
TEST(HostileStream, AnInputThatCannotBeReadIsReportedWithStatusOne) {
  const std::string binary = testing_support::programUnderTest();
  ASSERT_FALSE(binary.empty()) << "ATTENUATOR_BINARY is not set";
  struct Case {
    const char* redirection;
    const char* reason;
  };
  for (const Case c : {Case{"< /", "Is a directory"}, Case{"0<&-", "Bad file descriptor"}}) {
    SCOPED_TRACE(c.redirection);
    const std::string output = testing_support::commandOutput("'" + binary + "' " + c.redirection +
                                                              " 2>&1; echo \"status=$?\"");
    EXPECT_EQ(output,
              std::string("attenuator: cannot read the keys: ") + c.reason + "\nstatus=1\n");
  }
}

TEST(HostileStream, ANonBlockingOutputBehindASlowReaderGetsEveryPage) {
  const ChildRun run = runProgram(calculations(200), ChildOutput::SlowReader);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(occurrences(run.out, kResults), 200);
  EXPECT_TRUE(run.out == runProgram(calculations(200)).out) << "pages lost or cut";
}

}  // namespace
