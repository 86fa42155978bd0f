// SPDX-License-Identifier: MIT
#include "pads/network.h"

#include <algorithm>
#include <array>
#include <string>

namespace pads {

namespace {

// Nodes of the unbalanced networks.
constexpr int kGround = 0;
constexpr int kIn = 1;
constexpr int kOut = 2;
constexpr int kMiddle = 3;
// The splitter's second output.
constexpr int kOut2 = 4;

constexpr Port kUnbalancedIn{kIn, kGround};
constexpr std::array<Port, 1> kUnbalancedOut{{{kOut, kGround}}};
// The balanced input's two legs are nodes 1 and 0, the output's 2 and 3.
constexpr Port kBalancedIn{1, 0};
constexpr std::array<Port, 1> kBalancedOut{{{2, 3}}};
constexpr std::array<Port, 2> kSplitterOuts{{{kOut, kGround}, {kOut2, kGround}}};

constexpr std::array<ResistorRow, 3> kTee{
    {{"R1", kIn, kMiddle, 0}, {"R2", kMiddle, kGround, 1}, {"R3", kMiddle, kOut, 2}}};
constexpr std::array<ResistorRow, 3> kPi{
    {{"R4", kIn, kGround, 0}, {"R5", kIn, kOut, 1}, {"R6", kOut, kGround, 2}}};
constexpr std::array<ResistorRow, 4> kBridgedTee{{{"R1", kIn, kMiddle, 0},
                                                  {"R2", kMiddle, kOut, 1},
                                                  {"R3", kIn, kOut, 2},
                                                  {"R4", kMiddle, kGround, 3}}};
constexpr std::array<ResistorRow, 2> kMinimumLoss{
    {{"R1", kIn, kOut, 0}, {"R2", kLowerImpedanceSide, kGround, 1}}};
// The middle nodes of the H are 4 (in the input's leg) and 5.
constexpr std::array<ResistorRow, 5> kBalancedTee{
    {{"R1a", 1, 4, 0}, {"R1b", 0, 5, 0}, {"R2", 4, 5, 1}, {"R3a", 4, 2, 2}, {"R3b", 5, 3, 2}}};
constexpr std::array<ResistorRow, 4> kBalancedPi{
    {{"R4", 1, 0, 0}, {"R5a", 1, 2, 1}, {"R5b", 0, 3, 1}, {"R6", 2, 3, 2}}};
// R1 from the input to the star point, R2 and R3 out to the two outputs; the two output arms
// are one choice, so that both outputs get the same part and the same loss.
constexpr std::array<ResistorRow, 3> kSplitter{
    {{"R1", kIn, kMiddle, 0}, {"R2", kMiddle, kOut, 1}, {"R3", kMiddle, kOut2, 1}}};

// The first and the last choice mirror each other; the bridged T's mirror pair is its two
// series arms, R1 and R2.
constexpr std::array<Mirror, 1> kOuterMirror{{{0, 2}}};
constexpr std::array<Mirror, 1> kBridgedTeeMirror{{{0, 1}}};

constexpr std::array<NetworkProperties, 7> kNetworks{{
    {.kind = NetworkKind::Tee,
     .equalImpedancesOnly = false,
     .nodeCount = 4,
     .input = kUnbalancedIn,
     .outputs = kUnbalancedOut,
     .resistors = kTee,
     .choiceCount = 3,
     .mirrors = kOuterMirror},
    {.kind = NetworkKind::Pi,
     .equalImpedancesOnly = false,
     .nodeCount = 3,
     .input = kUnbalancedIn,
     .outputs = kUnbalancedOut,
     .resistors = kPi,
     .choiceCount = 3,
     .mirrors = kOuterMirror},
    {.kind = NetworkKind::BridgedTee,
     .equalImpedancesOnly = true,
     .nodeCount = 4,
     .input = kUnbalancedIn,
     .outputs = kUnbalancedOut,
     .resistors = kBridgedTee,
     .choiceCount = 4,
     .mirrors = kBridgedTeeMirror},
    {.kind = NetworkKind::MinimumLoss,
     .equalImpedancesOnly = false,
     .nodeCount = 3,
     .input = kUnbalancedIn,
     .outputs = kUnbalancedOut,
     .resistors = kMinimumLoss,
     .choiceCount = 2},
    {.kind = NetworkKind::BalancedTee,
     .equalImpedancesOnly = false,
     .nodeCount = 6,
     .input = kBalancedIn,
     .outputs = kBalancedOut,
     .resistors = kBalancedTee,
     .choiceCount = 3,
     .mirrors = kOuterMirror,
     .unbalancedTwin = NetworkKind::Tee},
    {.kind = NetworkKind::BalancedPi,
     .equalImpedancesOnly = false,
     .nodeCount = 4,
     .input = kBalancedIn,
     .outputs = kBalancedOut,
     .resistors = kBalancedPi,
     .choiceCount = 3,
     .mirrors = kOuterMirror,
     .unbalancedTwin = NetworkKind::Pi},
    {.kind = NetworkKind::Splitter,
     .equalImpedancesOnly = true,
     .nodeCount = 5,
     .input = kUnbalancedIn,
     .outputs = kSplitterOuts,
     .resistors = kSplitter,
     .choiceCount = 2},
}};

bool lowerAtOutput(double impedanceIn, double impedanceOut) {
  return !(impedanceIn < impedanceOut);
}

}  // namespace

std::span<const NetworkProperties> allNetworks() {
  return kNetworks;
}

const NetworkProperties& networkProperties(NetworkKind kind) {
  return kNetworks[static_cast<std::size_t>(kind)];
}

Network makeNetwork(NetworkKind kind, double impedanceIn, double impedanceOut, int ways) {
  const NetworkProperties& p = networkProperties(kind);
  const int lowerSide = lowerAtOutput(impedanceIn, impedanceOut) ? kOut : kIn;
  const auto node = [lowerSide](int n) { return n == kLowerImpedanceSide ? lowerSide : n; };
  Network network{kind, p.nodeCount,  p.input, {p.outputs.begin(), p.outputs.end()},
                  {},   p.choiceCount};
  network.resistors.reserve(p.resistors.size());
  for (const ResistorRow& r : p.resistors) {
    network.resistors.push_back({std::string(r.name), node(r.nodeA), node(r.nodeB), r.choice});
  }
  // Each further way of the splitter: a node of its own after the table's, and an arm to it
  // from the star point that takes the output arms' one value.
  if (kind == NetworkKind::Splitter) {
    for (int way = kFewestWays + 1; way <= ways; ++way) {
      const int out = network.nodeCount++;
      network.outputs.push_back({out, kGround});
      network.resistors.push_back({"R" + std::to_string(way + 1), kMiddle, out, 1});
    }
  }
  return network;
}

bool needsEqualImpedances(NetworkKind kind) {
  return networkProperties(kind).equalImpedancesOnly;
}

std::span<const Mirror> mirrorsBetween(NetworkKind kind, double impedanceIn, double impedanceOut) {
  if (impedanceIn != impedanceOut) return {};
  return networkProperties(kind).mirrors;
}

}  // namespace pads
