// SPDX-License-Identifier: MIT
// The table of networks: what each row says agrees with itself and with its drawing.

#include "pads/network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pads::NetworkKind;

// The rows of a drawing as code points, so that one box-drawing character is one column.
std::vector<std::u32string> rowsOf(std::string_view drawing) {
  std::vector<std::u32string> rows(1);
  for (std::size_t i = 0; i < drawing.size();) {
    const auto lead = static_cast<unsigned char>(drawing[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (drawing[i + k] & 0x3F);
    i += length;
    if (c == U'\n') {
      rows.emplace_back();
    } else {
      rows.back() += c;
    }
  }
  return rows;
}

char32_t mirrored(char32_t c) {
  switch (c) {
    case U'┌':
      return U'┐';
    case U'┐':
      return U'┌';
    case U'└':
      return U'┘';
    case U'┘':
      return U'└';
    case U'├':
      return U'┤';
    case U'┤':
      return U'├';
    default:
      return c;
  }
}

bool isLabel(char32_t c) {
  return c == U'R' || (c >= U'0' && c <= U'9') || c == U'a' || c == U'b';
}

// The wiring of a symmetric network (everything but the resistor names) reads the same from
// the right: its ends are the two terminals, and every other column mirrors about theirs.
TEST(NetworkTable, EverySymmetricNetworkIsDrawnSymmetric) {
  for (const pads::NetworkProperties& p : pads::allNetworks()) {
    if (p.mirrors.empty()) continue;
    SCOPED_TRACE(std::string(p.key));
    const std::vector<std::u32string> rows = rowsOf(p.drawing);
    std::size_t left = std::u32string::npos, right = 0;
    for (const std::u32string& row : rows) {
      if (row.find(U'o') == std::u32string::npos) continue;
      left = std::min(left, row.find(U'o'));
      right = std::max(right, row.rfind(U'o'));
    }
    ASSERT_LT(left, right);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::u32string row = rows[r];
      row.resize(right + 1, U' ');
      for (char32_t& c : row) c = isLabel(c) ? U' ' : c;
      for (std::size_t c = left; c <= right; ++c) {
        EXPECT_EQ(row[c], mirrored(row[left + right - c])) << "row " << r << ", column " << c;
      }
    }
  }
}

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
    SCOPED_TRACE(std::string(pads::networkKey(c.kind)));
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
    for (const std::string& name : c.names) {
      EXPECT_NE(pads::networkDrawing(c.kind, 50, 50).find(name), std::string_view::npos) << name;
    }
  }
}

}  // namespace
