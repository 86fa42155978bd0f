// SPDX-License-Identifier: MIT
// The built program run as `attenuator design …`: its status, standard output and standard
// error, with a deadline so that a hang fails instead of stalling the suite.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using testing_support::ChildRun;

// `attenuator` with `arguments`, its standard input empty.
ChildRun runBinary(std::vector<std::string> arguments) {
  const std::string binary = testing_support::programUnderTest();
  if (binary.empty()) {
    ADD_FAILURE() << "ATTENUATOR_BINARY is not set";
    return {};
  }
  return testing_support::runChild(
      binary, {.deadline = std::chrono::seconds(20), .arguments = std::move(arguments)});
}

TEST(DesignProgram, ADesignOnStandardOutput) {
  const ChildRun r = runBinary({"design", "pi", "--zin", "50", "--zout", "75", "--loss", "10",
                                "--power", "10", "--format", "json"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const nlohmann::json design = nlohmann::json::parse(r.out);
  EXPECT_EQ(design["network"], "pi");
  EXPECT_NEAR(design["resistors"][1]["exact"].get<double>(), 87.142, 1e-3);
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

}  // namespace
