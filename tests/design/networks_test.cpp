// SPDX-License-Identifier: MIT
// The design command's networks: their names and aliases, and their drawings, which agree
// with the networks of the pad library.

#include "design/networks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
TEST(DesignNetworks, EverySymmetricNetworkIsDrawnSymmetric) {
  for (const design::NetworkNames& n : design::designNetworks()) {
    if (pads::networkProperties(n.kind).mirrors.empty()) continue;
    SCOPED_TRACE(std::string(n.name));
    const std::vector<std::u32string> rows = rowsOf(n.drawing);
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

// Each name and alias finds its kind in any case of ASCII letters; nothing else does.
TEST(DesignNetworks, EveryNameAndAliasFindsItsKind) {
  const std::pair<std::string_view, NetworkKind> named[] = {
      {"t", NetworkKind::Tee},
      {"tee", NetworkKind::Tee},
      {"TEE", NetworkKind::Tee},
      {"pi", NetworkKind::Pi},
      {"Pi", NetworkKind::Pi},
      {"\xCF\x80", NetworkKind::Pi},
      {"bridged-t", NetworkKind::BridgedTee},
      {"Bridged-T", NetworkKind::BridgedTee},
      {"l", NetworkKind::MinimumLoss},
      {"h", NetworkKind::BalancedTee},
      {"o", NetworkKind::BalancedPi},
      {"SPLITTER", NetworkKind::Splitter},
  };
  for (const auto& [word, kind] : named) {
    SCOPED_TRACE(std::string(word));
    EXPECT_EQ(design::networkNamed(word), kind);
  }
  // The capital of π is not its lower case's alias; nor is a prefix or a longer word.
  for (const std::string_view word : {"\xCE\xA0", "", "p", "tees", "bridged", "splitters"}) {
    EXPECT_EQ(design::networkNamed(word), std::nullopt) << word;
  }
  EXPECT_EQ(design::networkNameList(), "t, pi, bridged-t, l, h, o, splitter or step");
}

// Every resistor of a network is named in its drawing, and the L's shunt is drawn on the side
// of the lower impedance.
TEST(DesignNetworks, EachDrawingNamesItsResistors) {
  ASSERT_EQ(design::designNetworks().size(), pads::allNetworks().size());
  for (const design::NetworkNames& n : design::designNetworks()) {
    SCOPED_TRACE(std::string(n.name));
    for (const double zout : {50.0, 600.0, 10.0}) {
      if (pads::needsEqualImpedances(n.kind) && zout != 50) continue;
      for (const pads::Resistor& r : pads::makeNetwork(n.kind, 50, zout).resistors) {
        EXPECT_NE(design::networkDrawing(n.kind, 50, zout).find(r.name), std::string_view::npos)
            << r.name;
      }
    }
  }
  EXPECT_NE(design::networkDrawing(NetworkKind::MinimumLoss, 50, 600),
            design::networkDrawing(NetworkKind::MinimumLoss, 600, 50));
}

}  // namespace
