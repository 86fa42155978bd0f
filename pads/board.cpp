// SPDX-License-Identifier: MIT
#include "pads/board.h"

#include <cmath>

#include "pads/pad_design.h"

namespace pads {

namespace {

bool isBalanced(const Network& network) {
  return network.outputs.front().negative != network.input.negative;
}

// The resistance a part of the position has, one a part in the order of the design's parts.
std::vector<double> partValues(const PadDesign& design, const ResistorFigures& r) {
  const double value = design.request.series && r.standard ? *r.standard : r.exact;
  if (value == 0 || std::isinf(value)) return {value};
  if (r.connection == Connection::Single || r.parts.size() < 2) return {value};
  std::vector<double> values;
  for (const PartFigures& p : r.parts) values.push_back(p.value);
  return values;
}

}  // namespace

Board boardOf(const PadDesign& design) {
  const DesignRequest& q = design.request;
  const Network network = makeNetwork(q.network, q.impedanceIn, q.impedanceOut, q.ways);
  Board board;
  board.nodeCount = network.nodeCount;
  board.ports.push_back(network.input);
  board.impedances.push_back(q.impedanceIn);
  for (const Port& output : network.outputs) {
    board.ports.push_back(output);
    board.impedances.push_back(q.impedanceOut);
  }
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const Resistor& r = network.resistors[i];
    const ResistorFigures& figures = design.resistors[i];
    const std::vector<double> values = partValues(design, figures);
    const int position = static_cast<int>(i);
    if (values.size() == 1 && values.front() == 0) {
      board.wires.push_back({r.nodeA, r.nodeB, position});
      continue;
    }
    if (values.size() == 1 && std::isinf(values.front())) continue;
    if (figures.connection == Connection::Series && values.size() > 1) {
      // The parts one after the other through junctions of their own.
      int from = r.nodeA;
      for (std::size_t p = 0; p < values.size(); ++p) {
        const int to = p + 1 == values.size() ? r.nodeB : board.nodeCount++;
        board.parts.push_back({from, to, values[p], position, static_cast<int>(p)});
        from = to;
      }
    } else {
      for (std::size_t p = 0; p < values.size(); ++p) {
        board.parts.push_back({r.nodeA, r.nodeB, values[p], position, static_cast<int>(p)});
      }
    }
  }
  if (isBalanced(network)) board.ground = board.nodeCount++;
  return board;
}

Board cascade(const Board& first, const Board& second) {
  Board board = first;
  // The second board's nodes after the first one's, but its input's two nodes, which are the
  // first one's output, and its ground, which is the first one's.
  const Port joint = first.ports[1];
  const auto node = [&](int n) {
    if (n == second.ports[0].positive) return joint.positive;
    if (n == second.ports[0].negative) return joint.negative;
    if (n == second.ground) return first.ground;
    return first.nodeCount + n;
  };
  board.nodeCount = first.nodeCount + second.nodeCount;
  for (const BoardPart& p : second.parts) {
    board.parts.push_back({node(p.nodeA), node(p.nodeB), p.resistance, p.position, p.part});
  }
  for (const Wire& w : second.wires) {
    board.wires.push_back({node(w.nodeA), node(w.nodeB), w.position});
  }
  board.ports.resize(1);
  board.impedances.resize(1);
  for (std::size_t i = 1; i < second.ports.size(); ++i) {
    board.ports.push_back({node(second.ports[i].positive), node(second.ports[i].negative)});
    board.impedances.push_back(second.impedances[i]);
  }
  return board;
}

}  // namespace pads
