// SPDX-License-Identifier: MIT
#pragma once
// What a resistor's value stands for, and the nodes that wires join into one.
//
// A value of 0 is a wire, which joins its two nodes; an infinite value is no resistor at all;
// any other is a part.

#include <array>
#include <cmath>
#include <numeric>

#include "pads/network.h"

namespace pads {

inline bool isWire(double value) {
  return value == 0;
}
inline bool isOpen(double value) {
  return std::isinf(value);
}
inline bool isPart(double value) {
  return value != 0 && std::isfinite(value);
}

// The most nodes a network has: the splitter of the most ways has ground, input, star point
// and an output each.
inline constexpr int kMostNodes = kMostWays + 3;

// The nodes of a network in groups, every node alone at first; each group is known by one of
// its nodes, its root. Which root a merged group keeps is the caller's choice.
class NodeGroups {
 public:
  NodeGroups() { std::iota(root_.begin(), root_.end(), 0); }

  int rootOf(int node) {
    while (root_[node] != node) node = root_[node] = root_[root_[node]];
    return node;
  }

  // The group whose root is `root` joins the group whose root is `into`.
  void merge(int root, int into) { root_[root] = into; }

 private:
  std::array<int, kMostNodes> root_;
};

}  // namespace pads
