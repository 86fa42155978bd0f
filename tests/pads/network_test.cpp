// SPDX-License-Identifier: MIT
// The table of networks: what each row says agrees with itself.

#include "pads/network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pads::NetworkKind;

// Between equal impedances the mirror pairs' exact values are the same resistor's; the legs
// of a balanced arm are one choice, and every choice has a resistor.
TEST(NetworkTable, ChoicesNamesAndMirrorsAgree) {
  struct Case {
    NetworkKind kind;
    std::vector<std::string> names;
    std::vector<int> choices;
    std::vector<std::pair<std::string, std::string>> mirrors;
  };
  const Case cases[] = {
      {NetworkKind::Tee, {"R1", "R2", "R3"}, {0, 1, 2}, {{"R1", "R3"}}},
      {NetworkKind::Pi, {"R4", "R5", "R6"}, {0, 1, 2}, {{"R4", "R6"}}},
      {NetworkKind::BridgedTee, {"R1", "R2", "R3", "R4"}, {0, 1, 2, 3}, {{"R1", "R2"}}},
      {NetworkKind::MinimumLoss, {"R1", "R2"}, {0, 1}, {}},
      {NetworkKind::BalancedTee,
       {"R1a", "R1b", "R2", "R3a", "R3b"},
       {0, 0, 1, 2, 2},
       {{"R1a", "R3a"}}},
      {NetworkKind::BalancedPi, {"R4", "R5a", "R5b", "R6"}, {0, 1, 1, 2}, {{"R4", "R6"}}},
      {NetworkKind::Splitter, {"R1", "R2", "R3"}, {0, 1, 1}, {}},
  };
  ASSERT_EQ(pads::allNetworks().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE("network " + std::to_string(static_cast<int>(c.kind)));
    const pads::Network n = pads::makeNetwork(c.kind, 50, 50);
    std::vector<std::string> names;
    std::vector<int> choices;
    for (const pads::Resistor& r : n.resistors) {
      names.push_back(r.name);
      choices.push_back(r.choice);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(choices, c.choices);
    EXPECT_EQ(n.choiceCount, choices.back() + 1);
    const auto firstNamed = [&n](int choice) {
      for (const pads::Resistor& r : n.resistors) {
        if (r.choice == choice) return r.name;
      }
      return std::string();
    };
    std::vector<std::pair<std::string, std::string>> mirrors;
    for (const pads::Mirror m : pads::mirrorsBetween(c.kind, 50, 50)) {
      mirrors.emplace_back(firstNamed(m.first), firstNamed(m.second));
    }
    EXPECT_EQ(mirrors, c.mirrors);
    EXPECT_TRUE(pads::mirrorsBetween(c.kind, 50, 75).empty());
  }
}

}  // namespace
