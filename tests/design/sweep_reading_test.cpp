// SPDX-License-Identifier: MIT
#include "design/sweep_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "design/usage_error.h"

namespace {

TEST(ReadSweep, FromToAndPoints) {
  struct Case {
    const char* text;
    double from, to;
    int points;
  };
  const Case cases[] = {
      {"1M:6G", 1e6, 6e9, 201},           {"1M:6G:11", 1e6, 6e9, 11},
      {"100kHz:2.4GHz:2", 1e5, 2.4e9, 2}, {"2.4G:2.4G", 2.4e9, 2.4e9, 1},
      {"2.4G:2.4G:1", 2.4e9, 2.4e9, 1},   {"1:10001:10001", 1, 10001, 10001},
  };
  for (const Case& c : cases) {
    const pads::FrequencySweep sweep = design::readSweep("--frequency", c.text);
    EXPECT_EQ(sweep.from, c.from) << c.text;
    EXPECT_EQ(sweep.to, c.to) << c.text;
    EXPECT_EQ(sweep.points, c.points) << c.text;
  }
}

// Each refusal names the option and the value as written.
TEST(ReadSweep, RefusalsNameTheOptionAndTheValue) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"0:6G", "--frequency 0:6G: every frequency of a sweep must be above 0 Hz"},
      {"-1M:6G", "--frequency -1M:6G: every frequency of a sweep must be above 0 Hz"},
      {"6G:1M", "--frequency 6G:1M runs down from 6 GHz to 1 MHz"},
      {"1M:6G:10002", "--frequency 1M:6G:10002 asks for more points than a sweep has, 10001"},
      {"1M:6G:99999999999999999999", "asks for more points than a sweep has"},
      {"1M:6G:1", "--frequency 1M:6G:1: POINTS must be a whole number from 2 to 10001"},
      {"1M:6G:2.5", "takes FROM:TO or FROM:TO:POINTS in hertz"},
      {"2.4G:2.4G:3", "a sweep of one frequency has 1 point"},
      {"1M", "takes FROM:TO or FROM:TO:POINTS in hertz, such as 1M:6G or 1M:6G:201, not 1M"},
      {"1M:6G:5:7", "takes FROM:TO or FROM:TO:POINTS"},
      {"1M:6X", "takes FROM:TO or FROM:TO:POINTS"},
      {"1M:inf", "takes FROM:TO or FROM:TO:POINTS"},
  };
  for (const Case& c : cases) {
    try {
      design::readSweep("--frequency", c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const design::UsageError& error) {
      EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
      EXPECT_EQ(error.message.find('\n'), std::string::npos) << error.message;
    }
  }
}

}  // namespace
