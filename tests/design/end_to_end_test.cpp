// SPDX-License-Identifier: MIT
// The built program run as `attenuator design …`: its status, standard output and standard
// error, with a deadline so that a hang fails instead of stalling the suite.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "design/networks.h"
#include "tests/support/child_process.h"
#include "tests/support/json_document.h"

namespace {

using testing_support::ChildOutput;
using testing_support::ChildRun;

// `attenuator` with `arguments`, its standard input empty.
ChildRun runBinary(std::vector<std::string> arguments, ChildOutput output = ChildOutput::Read) {
  const std::string binary = testing_support::programUnderTest();
  if (binary.empty()) {
    ADD_FAILURE() << "ATTENUATOR_BINARY is not set";
    return {};
  }
  return testing_support::runChild(
      binary,
      {.output = output, .deadline = std::chrono::seconds(20), .arguments = std::move(arguments)});
}

TEST(DesignProgram, ADesignOnStandardOutput) {
  const ChildRun r = runBinary({"design", "pi", "--zin", "50", "--zout", "75", "--loss", "10",
                                "--power", "10", "--format", "json"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const testing_support::JsonValue design = testing_support::JsonValue::parse(r.out);
  EXPECT_EQ(design["network"].text(), "pi");
  EXPECT_NEAR(design["resistors"][1]["exact"].number(), 87.142, 1e-3);
}

TEST(DesignProgram, AUsageErrorOnStandardErrorWithStatusTwo) {
  const ChildRun r = runBinary({"design", "t", "--zin", "50", "--zout", "600", "--loss", "3"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "attenuator: 3 dB is below the minimum loss of 16.63 dB between 50 Ω and 600 Ω; ask "
            "for at least that, or use --min-loss\n");
}

TEST(DesignProgram, HelpAndALargeTable) {
  const ChildRun help = runBinary({"design", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage:"));
  EXPECT_EQ(help.err, "");
  // 600 designs, 3 resistors each, and the header: more than a pipe holds at once.
  const ChildRun table =
      runBinary({"design", "t", "--table", "0.1:60:0.1", "--series", "E96", "--format", "csv"});
  ASSERT_FALSE(table.timedOut);
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 1 + 600 * 3);
  EXPECT_EQ(table.err, "");
}

// `attenuator --help` spells the design command's networks itself (usage/ does not link
// design/); its list must be the command's own, however the help wraps it.
TEST(DesignProgram, TheProgramsHelpNamesEveryNetworkOfTheDesignCommand) {
  const ChildRun help = runBinary({"--help"});
  ASSERT_EQ(help.status, 0);
  std::string flowing;  // the help's words, each run of spaces and line ends one space
  for (const char c : help.out) {
    const bool space = c == ' ' || c == '\n';
    if (!space || (!flowing.empty() && flowing.back() != ' ')) flowing += space ? ' ' : c;
  }
  EXPECT_NE(flowing.find("NETWORK is " + design::networkNameList() + ";"), std::string::npos)
      << help.out;
}

// Every answer that goes to standard output is written through to its end however the output
// takes it, and an output that cannot take it is one line naming why, with status 1; a reader
// that has gone ends it silently by SIGPIPE, as the standard tools end (status 128 + 13).
TEST(DesignProgram, WritesThroughAFullPipeAndNamesWhyItCannot) {
  const std::vector<std::vector<std::string>> commands = {
      {"design", "t", "--table", "0.01:100:0.01", "--format", "json"},
      {"design", "h", "--zin", "50", "--zout", "75", "--table", "6:60:0.5", "--power", "1"},
      {"design", "pi", "--table", "1:100:0.5", "--format", "csv"},
      {"design", "--help"},
      {"--help"},
      {"--version"},
  };
  struct Refusal {
    ChildOutput output;
    std::string reason;
  };
  const Refusal refusals[] = {{ChildOutput::Full, "No space left on device"},
                              {ChildOutput::Closed, "Bad file descriptor"}};
  for (const std::vector<std::string>& command : commands) {
    std::string name;
    for (const std::string& word : command) name += word + " ";
    const ChildRun whole = runBinary(command);
    ASSERT_EQ(whole.status, 0) << name;
    const ChildRun slow = runBinary(command, ChildOutput::SlowReader);
    ASSERT_FALSE(slow.timedOut) << name;
    EXPECT_EQ(slow.status, 0) << name << ": " << slow.err;
    EXPECT_EQ(slow.err, "") << name;
    EXPECT_TRUE(slow.out == whole.out)
        << name << ": " << slow.out.size() << " bytes of " << whole.out.size();
    const ChildRun gone = runBinary(command, ChildOutput::ReaderGone);
    ASSERT_FALSE(gone.timedOut) << name;
    EXPECT_EQ(gone.status, 141) << name;
    EXPECT_EQ(gone.err, "") << name;
    for (const Refusal& refusal : refusals) {
      const ChildRun r = runBinary(command, refusal.output);
      ASSERT_FALSE(r.timedOut) << name;
      EXPECT_EQ(r.status, 1) << name << ", " << refusal.reason;
      EXPECT_EQ(r.err, "attenuator: cannot write the output: " + refusal.reason + "\n") << name;
    }
  }
}

// A long table is written as it is designed: its first rows are out while the rest is still
// being worked out.
TEST(DesignProgram, ALongTableIsOutBeforeItIsDone) {
  const std::string binary = testing_support::programUnderTest();
  ASSERT_FALSE(binary.empty());
  testing_support::ChildProcess child(
      binary,
      {.arguments = {"design", "h", "--zin", "50", "--zout", "75", "--table", "5.8:105.7:0.001",
                     "--series", "E192", "--power", "1", "--format", "json"}});
  ASSERT_TRUE(child.started());
  while (child.standardOutput().empty() && !child.waitForExit(std::chrono::milliseconds(10))) {
  }
  EXPECT_TRUE(child.standardOutput().starts_with("[\n  {\n    \"network\": \"h\",\n"));
  EXPECT_FALSE(child.waitForExit(std::chrono::milliseconds(0)).has_value())
      << "the whole table was designed before its first row was out";
}

}  // namespace
