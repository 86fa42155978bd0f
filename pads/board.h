// SPDX-License-Identifier: MIT
#pragma once
// A pad as it is built on a board: each of its parts between two nodes, the junctions of
// parts in series as nodes of their own, and the ports that a network analyser connects to,
// each with the impedance it is referred to.

#include <vector>

#include "pads/network.h"

namespace pads {

struct PadDesign;

// One part, of a resistance above 0 and finite.
struct BoardPart {
  int nodeA;
  int nodeB;
  double resistance;  // ohms
  int position;       // the network's resistor it is a part of, 0-based in the network's order
  int part;           // 0-based among the position's parts
};

// Two nodes that a wire (a position of 0 ohms) makes one.
struct Wire {
  int nodeA;
  int nodeB;
  int position;  // the network's resistor that is the wire
};

struct Board {
  int nodeCount = 0;  // nodes 0 .. nodeCount - 1; node 0 is the reference of the analysis
  std::vector<BoardPart> parts;
  std::vector<Wire> wires;
  std::vector<Port> ports;         // the input first, then each output in order
  std::vector<double> impedances;  // ohms, each port's reference, in the order of `ports`
  // Where every pad's capacitance goes: node 0 for an unbalanced pad, whose return is the
  // ground; for a balanced one a node of its own, the ground plane under the pad, which no
  // port touches (its ports float, as a transformer's winding does).
  int ground = 0;
  bool groundFloats() const { return ground != 0; }
};

// The board of a design: its standard values with a series, the exact ones without, each
// position made of its parts.
Board boardOf(const PadDesign& design);

// Two boards one after the other: the first one's (first) output joined to the second one's
// input; the ports are the first one's input and the second one's outputs. Both are of the
// same kind, balanced or not.
Board cascade(const Board& first, const Board& second);

}  // namespace pads
