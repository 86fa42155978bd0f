// SPDX-License-Identifier: MIT
// `attenuator design` in process: its CSV.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_design.h"

namespace {

using namespace design_test;

TEST(DesignCsv, AHeaderAndOneRowAResistor) {
  const Outcome r =
      run({"h", "--zin", "50", "--zout", "75", "--table", "6:8:0,5", "--format", "csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = lines(r.out);
  ASSERT_EQ(rows.size(), 1u + 5 * 5);
  EXPECT_EQ(rows[0],
            "network,impedanceIn,impedanceOut,loss,minimumLoss,powerIn,series,name,exact,standard,"
            "powerExact,powerStandard,rating,withStandard.loss,withStandard.returnLossIn,"
            "withStandard.returnLossOut,withStandard.vswrIn,withStandard.vswrOut,connection,part1,"
            "part2,tolerance.percent,tolerance.lossMin,tolerance.lossMax,"
            "tolerance.returnLossInMin,tolerance.returnLossOutMin,ways,isolation,package,film,"
            "ambient,partCount,partPower,deratedRating,margin,filmTemperature,powerOutputOpen,"
            "powerOutputShorted,overloadedOutputOpen,overloadedOutputShorted");
  for (const std::string& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 39);
  EXPECT_TRUE(rows[1].starts_with("h,50,75,6,5.71947")) << rows[1];
  EXPECT_NE(rows[1].find(",E24,R1a,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find(",,,,"), std::string::npos) << "no power: empty fields";
}

}  // namespace
