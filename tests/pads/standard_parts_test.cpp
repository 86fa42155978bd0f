// SPDX-License-Identifier: MIT
// Two standard parts for one resistance: their arithmetic, their share of the power, and the
// candidates they add.

#include "pads/standard_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using pads::Connection;
using pads::PartChoice;
using pads::Series;

TEST(PartPairs, ValuesAndPowerShares) {
  struct Case {
    PartChoice pair;
    double value;
    double shareFirst, shareSecond;
  };
  const Case cases[] = {
      // 240 + 7.5 = 247.5; the current is common, so each takes its resistance's share.
      {{247.5, Connection::Series, {240, 7.5}}, 247.5, 240 / 247.5, 7.5 / 247.5},
      // 270 || 3000 = 810000 / 3270 = 247.706; the voltage is common, so each takes its
      // conductance's share: 3000 / 3270 and 270 / 3270.
      {{247.706, Connection::Parallel, {270, 3000}}, 247.706, 0.917431, 0.0825688},
      {pads::singlePart(62), 62, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(pads::valueWithFactors(c.pair, {1, 1}), c.value, 1e-3);
    const std::array<double, 2> shares = pads::powerShares(c.pair);
    EXPECT_NEAR(shares[0], c.shareFirst, 1e-6);
    EXPECT_NEAR(shares[1], c.shareSecond, 1e-6);
  }
  // Each part at its own edge: 240 * 1.01 + 7.5 * 0.99 and 270 * 0.95 || 3000 * 1.05.
  EXPECT_NEAR(pads::valueWithFactors(cases[0].pair, {1.01, 0.99}), 249.825, 1e-9);
  EXPECT_NEAR(pads::valueWithFactors(cases[1].pair, {0.95, 1.05}), 256.5 * 3150 / 3406.5, 1e-9);
}

std::string described(const PartChoice& c) {
  const auto number = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  switch (c.connection) {
    case Connection::Single:
      return number(c.parts[0]);
    case Connection::Series:
      return number(c.parts[0]) + "+" + number(c.parts[1]);
    case Connection::Parallel:
      return number(c.parts[0]) + "||" + number(c.parts[1]);
  }
  return "";
}

std::vector<std::string> describedCandidates(Series series, double exact, int parts) {
  std::vector<std::string> result;
  for (const PartChoice& c : pads::partCandidates(series, exact, parts)) {
    result.push_back(described(c));
  }
  return result;
}

TEST(PartCandidates, TwoBelowTwoAboveAndTheExactOne) {
  // Across the decade: 9.5 lies between 9.1 and 10, and below them 8.2 and above 11.
  EXPECT_EQ(describedCandidates(Series::E24, 9.5, 1),
            (std::vector<std::string>{"8.2", "9.1", "10", "11"}));
  // A standard value is its own candidate between its neighbours.
  EXPECT_EQ(describedCandidates(Series::E24, 47, 1),
            (std::vector<std::string>{"39", "43", "47", "51", "56"}));
  EXPECT_EQ(describedCandidates(Series::E6, 0, 2), (std::vector<std::string>{"0"}));
  // Far out, where the candidates come from a list made around the value.
  for (const double scale : {1e-9, 1e15}) {
    std::vector<double> values;
    for (const PartChoice& c : pads::partCandidates(Series::E24, 9.5 * scale, 1)) {
      values.push_back(c.value / scale);
    }
    ASSERT_EQ(values.size(), 4u) << scale;
    const double expected[] = {8.2, 9.1, 10, 11};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(values[i], expected[i], 1e-12) << scale;
    EXPECT_EQ(pads::partCandidates(Series::E24, 9.5 * scale, 2).size(), 5u) << scale;
  }
}

TEST(PartCandidates, PairsComeNearerThanOnePart) {
  // 247.5 is 240 + 7.5 exactly, and within 0.05 % of no single E24 part.
  const std::vector<PartChoice> around = pads::partCandidates(Series::E24, 247.5, 2);
  ASSERT_EQ(around.size(), 5u);
  EXPECT_EQ(described(around[2]), "240+7.5");
  // The others are pairs too, each nearer than the single parts 240 and 270, two below and
  // two above, each the value its parts make.
  for (std::size_t i = 0; i < around.size(); ++i) {
    const PartChoice& c = around[i];
    EXPECT_NE(c.connection, Connection::Single) << described(c);
    EXPECT_LT(std::fabs(c.value - 247.5), 7.5) << described(c);
    EXPECT_EQ(c.value < 247.5, i < 2) << described(c);
    EXPECT_NEAR(pads::valueWithFactors(c, {1, 1}), c.value, 1e-9) << described(c);
  }
  // 47.02 is within 0.05 % of 47: one part and nothing else.
  EXPECT_EQ(describedCandidates(Series::E24, 47.02, 2), (std::vector<std::string>{"47"}));
  // 102 is 100 + 2, 91 + 11, 51 + 51 and 120 || 680: of these the one whose smaller part is
  // largest, 120.
  const std::vector<PartChoice> hundredAndTwo = pads::partCandidates(Series::E24, 102, 2);
  ASSERT_EQ(hundredAndTwo.size(), 5u);
  EXPECT_EQ(described(hundredAndTwo[2]), "120||680");
}

}  // namespace
