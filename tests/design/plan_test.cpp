// SPDX-License-Identifier: MIT
// The plan the arguments are read into: a table's losses made one row at a time.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "design/options.h"

namespace {

std::vector<double> lossesOf(const design::DesignPlan& plan) {
  std::vector<double> losses;
  for (const pads::DesignRequest request : plan.designs()) losses.push_back(request.loss);
  return losses;
}

// FROM + i STEP in the decimals given: the third of 0.1:0.5:0.1 is 0.3, not 0.30000000000000004.
TEST(DesignPlan, ATablesRowsAreItsLossesInTheDecimalsGiven) {
  const design::DesignPlan plan =
      design::readDesignPlan(std::vector<std::string_view>{"t", "--table", "0.1:0.5:0.1"});
  ASSERT_TRUE(plan.table.has_value());
  EXPECT_EQ(plan.designCount(), 5);
  EXPECT_EQ(lossesOf(plan), (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5}));
  // The most rows a table may have, and the last of them.
  const design::DesignPlan longest =
      design::readDesignPlan(std::vector<std::string_view>{"t", "--table", "0.001:100:0.001"});
  EXPECT_EQ(longest.designCount(), 100000);
  EXPECT_EQ(longest.design(99999).loss, 100);
}

// Between 50 and 75 ohms the minimum loss is 20 log10(sqrt(1.5) + sqrt(0.5)) = 5.719 dB: a row
// that prints as it is designed at the minimum itself, the others as asked.
TEST(DesignPlan, ARowThatPrintsAsTheMinimumIsTheMinimum) {
  const design::DesignPlan plan = design::readDesignPlan(
      std::vector<std::string_view>{"pi", "--zout", "75", "--table", "5.719:5.72:0.001"});
  const std::vector<double> losses = lossesOf(plan);
  ASSERT_EQ(losses.size(), 2u);
  EXPECT_NEAR(losses[0], 5.7195, 0.0001);
  EXPECT_NE(losses[0], 5.719);
  EXPECT_EQ(losses[1], 5.72);
  // One design is a plan of one row, with every option of the request read.
  const design::DesignPlan one = design::readDesignPlan(
      std::vector<std::string_view>{"t", "--loss", "3", "--series", "E96", "--format", "csv"});
  EXPECT_FALSE(one.table.has_value());
  EXPECT_EQ(lossesOf(one), (std::vector<double>{3}));
  EXPECT_EQ(one.request.series, pads::Series::E96);
  EXPECT_EQ(one.format, design::OutputFormat::Csv);
}

}  // namespace
