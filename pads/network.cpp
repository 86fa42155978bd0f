// SPDX-License-Identifier: MIT
#include "pads/network.h"

#include <algorithm>
#include <array>
#include <string>

#include "pads/network_drawings.h"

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
    {NetworkKind::Tee, "t", "T", false, 4, kUnbalancedIn, kUnbalancedOut, kTee, 3, kOuterMirror,
     kTeeDrawing, kTeeDrawing},
    {NetworkKind::Pi, "pi", "PI", false, 3, kUnbalancedIn, kUnbalancedOut, kPi, 3, kOuterMirror,
     kPiDrawing, kPiDrawing},
    {NetworkKind::BridgedTee, "bridged-t", "bridged T", true, 4, kUnbalancedIn, kUnbalancedOut,
     kBridgedTee, 4, kBridgedTeeMirror, kBridgedTeeDrawing, kBridgedTeeDrawing},
    {NetworkKind::MinimumLoss,
     "l",
     "L",
     false,
     3,
     kUnbalancedIn,
     kUnbalancedOut,
     kMinimumLoss,
     2,
     {},
     kLShuntInDrawing,
     kLShuntOutDrawing},
    {NetworkKind::BalancedTee, "h", "H", false, 6, kBalancedIn, kBalancedOut, kBalancedTee, 3,
     kOuterMirror, kBalancedTeeDrawing, kBalancedTeeDrawing, NetworkKind::Tee},
    {NetworkKind::BalancedPi, "o", "O", false, 4, kBalancedIn, kBalancedOut, kBalancedPi, 3,
     kOuterMirror, kBalancedPiDrawing, kBalancedPiDrawing, NetworkKind::Pi},
    {NetworkKind::Splitter,
     "splitter",
     "splitter",
     true,
     5,
     kUnbalancedIn,
     kSplitterOuts,
     kSplitter,
     2,
     {},
     kSplitterDrawing,
     kSplitterDrawing},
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

std::string_view networkKey(NetworkKind kind) {
  return networkProperties(kind).key;
}

std::string_view networkTitle(NetworkKind kind) {
  return networkProperties(kind).title;
}

bool needsEqualImpedances(NetworkKind kind) {
  return networkProperties(kind).equalImpedancesOnly;
}

std::span<const Mirror> mirrorsBetween(NetworkKind kind, double impedanceIn, double impedanceOut) {
  if (impedanceIn != impedanceOut) return {};
  return networkProperties(kind).mirrors;
}

std::string_view networkDrawing(NetworkKind kind, double impedanceIn, double impedanceOut) {
  const NetworkProperties& p = networkProperties(kind);
  return lowerAtOutput(impedanceIn, impedanceOut) ? p.drawingLowerOut : p.drawing;
}

}  // namespace pads
