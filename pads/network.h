// SPDX-License-Identifier: MIT
#pragma once
// A resistive pad as data: its resistors, the nodes each one joins, and the ports where the
// source and the loads connect. Node 0 is the reference for the analysis; a balanced network
// takes its input's return leg as node 0, since nothing in it is grounded.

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
  // Which of the network's values it takes: the two halves of a balanced arm share one, so
  // that rounding gives both legs the same part.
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

// The network of the kind between the two impedances. Only the minimum-loss pad depends on
// them: its series resistor goes on the higher-impedance side.
Network makeNetwork(NetworkKind kind, double impedanceIn, double impedanceOut);

// "t", "pi", "bridged-t", "l", "h", "o", "splitter": the command's name of the kind.
std::string_view networkKey(NetworkKind kind);

// "T", "PI", "bridged T", "L", "H", "O", "splitter": the kind in a sentence.
std::string_view networkTitle(NetworkKind kind);

// Whether the kind works only between equal impedances.
bool needsEqualImpedances(NetworkKind kind);

}  // namespace pads
