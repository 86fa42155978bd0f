// SPDX-License-Identifier: MIT
#pragma once
// A resistive pad as data: its resistors, the nodes each one joins, and the ports where the
// source and the loads connect. Node 0 is the reference for the analysis; a balanced network
// takes its input's return leg as node 0, since nothing in it is grounded.
//
// Every kind is one row of one table (networkProperties): its resistors and what a choice of
// standard values keeps equal. The design command names and draws them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pads {

enum class NetworkKind { Tee, Pi, BridgedTee, MinimumLoss, BalancedTee, BalancedPi, Splitter };

// A pair of nodes; a positive current flows into the port at `positive`.
struct Port {
  int positive;
  int negative;
};

struct Resistor {
  std::string name;  // as on the schematic: "R1", "R5a"
  int nodeA;
  int nodeB;
  // Which of the network's values it takes: the two legs of a balanced arm share one, so
  // that they always get the same part.
  int choice;
};

struct Network {
  NetworkKind kind;
  int nodeCount;  // nodes 0 .. nodeCount - 1
  Port input;
  // Every output is loaded with the output impedance; the first one is the output that the
  // loss, the output impedance and the return loss speak of.
  std::vector<Port> outputs;
  std::vector<Resistor> resistors;  // in the order of their names
  int choiceCount;
};

// A resistor as the table lists it; its nodes may be kLowerImpedanceSide.
struct ResistorRow {
  std::string_view name;
  int nodeA;
  int nodeB;
  int choice;
};

// Stands for the input or the output node, whichever has the lower impedance: the minimum-loss
// pad's shunt goes there.
inline constexpr int kLowerImpedanceSide = -1;

// Two choices that mirror each other in a symmetric pad, R1 and R3 of a T: between equal
// impedances their exact values are equal, and so are their standard values.
struct Mirror {
  int first;
  int second;
};

struct NetworkProperties {
  NetworkKind kind;
  bool equalImpedancesOnly;
  int nodeCount;
  Port input;
  std::span<const Port> outputs;
  std::span<const ResistorRow> resistors;  // in the order of their names
  int choiceCount;
  std::span<const Mirror> mirrors = {};  // none for a network that is never symmetric
  // A balanced network is measured as this unbalanced one. Nothing in it is grounded, so the
  // two legs of an arm carry one current and its halves act as one resistor of their sum; in
  // the twin, each choice is that one resistor. Solved as it is drawn, the legs' voltages
  // to the reference dwarf the output's at a ratio of 1e15 and the figures lose their digits.
  std::optional<NetworkKind> unbalancedTwin = std::nullopt;
};

// Every network, in the order of NetworkKind.
std::span<const NetworkProperties> allNetworks();
const NetworkProperties& networkProperties(NetworkKind kind);

// The splitter's outputs: two unless asked for more, up to kMostWays.
inline constexpr int kFewestWays = 2;
inline constexpr int kMostWays = 16;

// The network of the kind between the two impedances. Only the minimum-loss pad depends on
// them: its series resistor goes on the higher-impedance side. The splitter has `ways`
// outputs, each behind an arm of its own (R2 to R(ways + 1)); every other kind ignores it.
Network makeNetwork(NetworkKind kind, double impedanceIn, double impedanceOut,
                    int ways = kFewestWays);

// Whether the kind works only between equal impedances.
bool needsEqualImpedances(NetworkKind kind);

// The mirror pairs the standard values must keep equal: the kind's mirrors between equal
// impedances, none otherwise.
std::span<const Mirror> mirrorsBetween(NetworkKind kind, double impedanceIn, double impedanceOut);

}  // namespace pads
