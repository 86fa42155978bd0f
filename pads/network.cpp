// SPDX-License-Identifier: MIT
#include "pads/network.h"

#include <algorithm>
#include <utility>

namespace pads {

namespace {

// Nodes of the unbalanced networks.
constexpr int kGround = 0;
constexpr int kIn = 1;
constexpr int kOut = 2;
constexpr int kMiddle = 3;

// A network of the input, the output, ground and (when one of its resistors reaches it) the
// middle node.
Network unbalanced(NetworkKind kind, std::vector<Resistor> resistors, int choiceCount) {
  int nodeCount = kOut + 1;
  for (const Resistor& r : resistors) nodeCount = std::max({nodeCount, r.nodeA + 1, r.nodeB + 1});
  return Network{kind,       nodeCount, {kIn, kGround}, {{kOut, kGround}}, std::move(resistors),
                 choiceCount};
}

}  // namespace

Network makeNetwork(NetworkKind kind, double impedanceIn, double impedanceOut) {
  switch (kind) {
    case NetworkKind::Tee:
      return unbalanced(
          kind, {{"R1", kIn, kMiddle, 0}, {"R2", kMiddle, kGround, 1}, {"R3", kMiddle, kOut, 2}},
          3);
    case NetworkKind::Pi:
      return unbalanced(
          kind, {{"R4", kIn, kGround, 0}, {"R5", kIn, kOut, 1}, {"R6", kOut, kGround, 2}}, 3);
    case NetworkKind::BridgedTee:
      return unbalanced(kind,
                        {{"R1", kIn, kMiddle, 0},
                         {"R2", kMiddle, kOut, 1},
                         {"R3", kIn, kOut, 2},
                         {"R4", kMiddle, kGround, 3}},
                        4);
    case NetworkKind::MinimumLoss: {
      // The shunt goes across the lower-impedance side.
      const int shuntNode = impedanceIn < impedanceOut ? kIn : kOut;
      return unbalanced(kind, {{"R1", kIn, kOut, 0}, {"R2", shuntNode, kGround, 1}}, 2);
    }
    case NetworkKind::BalancedTee: {
      // The input's two legs are nodes 1 and 0, the output's 2 and 3, the middle 4 and 5.
      return Network{
          kind,
          6,
          {1, 0},
          {{2, 3}},
          {{"R1a", 1, 4, 0}, {"R1b", 0, 5, 0}, {"R2", 4, 5, 1}, {"R3a", 4, 2, 2}, {"R3b", 5, 3, 2}},
          3};
    }
    case NetworkKind::BalancedPi:
      return Network{kind,
                     4,
                     {1, 0},
                     {{2, 3}},
                     {{"R4", 1, 0, 0}, {"R5a", 1, 2, 1}, {"R5b", 0, 3, 1}, {"R6", 2, 3, 2}},
                     3};
    case NetworkKind::Splitter:
      // R1 from the input to the star point, R2 and R3 out to the two outputs; the two
      // output arms are one choice, so that both outputs get the same part and the same loss.
      return Network{kind,
                     5,
                     {kIn, kGround},
                     {{kOut, kGround}, {4, kGround}},
                     {{"R1", kIn, kMiddle, 0}, {"R2", kMiddle, kOut, 1}, {"R3", kMiddle, 4, 1}},
                     2};
  }
  return {};
}

std::string_view networkKey(NetworkKind kind) {
  switch (kind) {
    case NetworkKind::Tee:
      return "t";
    case NetworkKind::Pi:
      return "pi";
    case NetworkKind::BridgedTee:
      return "bridged-t";
    case NetworkKind::MinimumLoss:
      return "l";
    case NetworkKind::BalancedTee:
      return "h";
    case NetworkKind::BalancedPi:
      return "o";
    case NetworkKind::Splitter:
      return "splitter";
  }
  return "";
}

std::string_view networkTitle(NetworkKind kind) {
  switch (kind) {
    case NetworkKind::Tee:
      return "T";
    case NetworkKind::Pi:
      return "PI";
    case NetworkKind::BridgedTee:
      return "bridged T";
    case NetworkKind::MinimumLoss:
      return "L";
    case NetworkKind::BalancedTee:
      return "H";
    case NetworkKind::BalancedPi:
      return "O";
    case NetworkKind::Splitter:
      return "splitter";
  }
  return "";
}

bool needsEqualImpedances(NetworkKind kind) {
  return kind == NetworkKind::BridgedTee || kind == NetworkKind::Splitter;
}

}  // namespace pads
