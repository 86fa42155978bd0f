// SPDX-License-Identifier: MIT
#include "pads/frequency_response.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "pads/portable_math.h"

namespace pads {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The complex conductance matrix of the board's nodes at one angular frequency, with wires
// folded in (the two ends of a wire are one unknown) and node 0's group as the reference.
// Factored once with partial pivoting (an inductance's admittance has a negative imaginary
// part, so the matrix need not be diagonally dominant), it is solved for each port.
class ComplexNodalSystem {
 public:
  ComplexNodalSystem(const Board& board, const Parasitics& parasitics, double omega)
      : unknownOf_(static_cast<std::size_t>(board.nodeCount), -1) {
    const Complex padAdmittance{0, omega * parasitics.padCapacitance};
    const bool pads = padAdmittance.im != 0;
    groupOf_.resize(unknownOf_.size());
    std::iota(groupOf_.begin(), groupOf_.end(), 0);
    for (const Wire& w : board.wires) groupOf_[find(w.nodeA)] = find(w.nodeB);

    // An unknown for each group that something touches, but node 0's: a floating ground
    // plane with no capacitance to it (at DC) is left out, and so are the nodes a cascade
    // leaves unused.
    std::vector<bool> touched(unknownOf_.size(), false);
    for (const BoardPart& p : board.parts) touched[at(p.nodeA)] = touched[at(p.nodeB)] = true;
    for (const Port& p : board.ports) touched[at(p.positive)] = touched[at(p.negative)] = true;
    if (pads) touched[at(board.ground)] = true;
    std::vector<int> unknownOfGroup(unknownOf_.size(), -1);
    const std::size_t reference = at(0);
    for (std::size_t node = 0; node < unknownOf_.size(); ++node) {
      const std::size_t g = at(static_cast<int>(node));
      if (g == reference || !touched[g]) continue;
      if (unknownOfGroup[g] < 0) unknownOfGroup[g] = size_++;
      unknownOf_[node] = unknownOfGroup[g];
    }
    matrix_.assign(static_cast<std::size_t>(size_ * size_), Complex{});
    pivotRow_.resize(static_cast<std::size_t>(size_));

    const Complex one{1, 0};
    for (const BoardPart& p : board.parts) {
      const Complex seriesBranch{p.resistance, omega * parasitics.seriesInductance};
      add(p.nodeA, p.nodeB,
          one / seriesBranch + Complex{0, omega * parasitics.parallelCapacitance});
      if (pads) {
        add(p.nodeA, board.ground, padAdmittance);
        add(p.nodeB, board.ground, padAdmittance);
      }
    }
    for (std::size_t i = 0; i < board.ports.size(); ++i) {
      add(board.ports[i].positive, board.ports[i].negative, Complex{1 / board.impedances[i], 0});
    }
    factor();
  }

  // The voltage across each port for one ampere into port `driven` at its positive node and
  // out at its negative one.
  std::vector<Complex> portVoltages(const Board& board, std::size_t driven) const {
    std::vector<Complex> x(static_cast<std::size_t>(size_));
    const Port& port = board.ports[driven];
    if (const int i = unknown(port.positive); i >= 0) x[i] += Complex{1, 0};
    if (const int i = unknown(port.negative); i >= 0) x[i] -= Complex{1, 0};
    for (int col = 0; col < size_; ++col) {
      std::swap(x[col], x[pivotRow_[col]]);
      for (int row = col + 1; row < size_; ++row) x[row] -= entry(row, col) * x[col];
    }
    for (int row = size_ - 1; row >= 0; --row) {
      for (int k = row + 1; k < size_; ++k) x[row] -= entry(row, k) * x[k];
      x[row] = x[row] / entry(row, row);
    }
    std::vector<Complex> voltages;
    voltages.reserve(board.ports.size());
    for (const Port& p : board.ports)
      voltages.push_back(voltage(x, p.positive) - voltage(x, p.negative));
    return voltages;
  }

 private:
  std::size_t find(int node) {
    auto n = static_cast<std::size_t>(node);
    while (groupOf_[n] != n) n = groupOf_[n] = groupOf_[groupOf_[n]];
    return n;
  }
  std::size_t at(int node) { return find(node); }
  int unknown(int node) const { return unknownOf_[static_cast<std::size_t>(node)]; }
  Complex voltage(const std::vector<Complex>& x, int node) const {
    const int i = unknown(node);
    return i < 0 ? Complex{} : x[static_cast<std::size_t>(i)];
  }
  Complex& entry(int row, int col) { return matrix_[static_cast<std::size_t>(row * size_ + col)]; }
  Complex entry(int row, int col) const {
    return matrix_[static_cast<std::size_t>(row * size_ + col)];
  }

  void add(int a, int b, Complex y) {
    const int i = unknown(a);
    const int j = unknown(b);
    if (i == j) return;  // both ends one node: no current flows
    if (i >= 0) entry(i, i) += y;
    if (j >= 0) entry(j, j) += y;
    if (i >= 0 && j >= 0) {
      entry(i, j) -= y;
      entry(j, i) -= y;
    }
  }

  void factor() {
    for (int col = 0; col < size_; ++col) {
      int pivot = col;
      for (int row = col + 1; row < size_; ++row) {
        if (norm(entry(row, col)) > norm(entry(pivot, col))) pivot = row;
      }
      pivotRow_[col] = pivot;
      if (pivot != col) {
        for (int k = 0; k < size_; ++k) std::swap(entry(col, k), entry(pivot, k));
      }
      for (int row = col + 1; row < size_; ++row) {
        const Complex factor = entry(row, col) / entry(col, col);
        entry(row, col) = factor;
        for (int k = col + 1; k < size_; ++k) entry(row, k) -= factor * entry(col, k);
      }
    }
  }

  std::vector<std::size_t> groupOf_;  // union-find over the nodes, by wires
  std::vector<int> unknownOf_;        // per node: its unknown, or -1
  int size_ = 0;
  std::vector<Complex> matrix_;  // size_ x size_, row by row; L and U once factored
  std::vector<int> pivotRow_;    // the row swapped into each column's place
};

// Whether the point keeps the loss within the flatness of DC, and whether it keeps the match.
bool isFlat(const ResponsePoint& p, double lossAtDc, double flatness) {
  return std::fabs(p.loss() - lossAtDc) <= flatness;
}
bool isMatched(const ResponsePoint& p, double returnLossLimit) {
  return p.worstReturnLoss() >= returnLossLimit;
}

// The frequency between `good` (holds) and `bad` (does not) where `holds` turns, to a
// millionth of it.
template <class Holds>
double crossing(double good, double bad, const Holds& holds) {
  while (bad - good > 1e-6 * good) {
    const double middle = good + (bad - good) / 2;
    (holds(middle) ? good : bad) = middle;
  }
  return good;
}

}  // namespace

std::vector<double> sweepFrequencies(const FrequencySweep& sweep) {
  std::vector<double> frequencies;
  frequencies.reserve(static_cast<std::size_t>(sweep.points));
  if (sweep.points == 1) return {sweep.from};
  const double span = naturalLog(sweep.to / sweep.from);
  for (int k = 0; k < sweep.points; ++k) {
    frequencies.push_back(
        k + 1 == sweep.points ? sweep.to : sweep.from * exponential(span * k / (sweep.points - 1)));
  }
  return frequencies;
}

SMatrix sParameters(const Board& board, const Parasitics& parasitics, double frequency) {
  const ComplexNodalSystem system(board, parasitics, kTwoPi * frequency);
  const auto ports = static_cast<int>(board.ports.size());
  SMatrix s(ports);
  // Driven by one ampere beside its own impedance Zj (a source of Zj volts behind Zj), every
  // port terminated: a_j = sqrt(Zj) / 2, b_i = V_i / sqrt(Zi) for i != j and
  // (2 V_j - Zj) / (2 sqrt(Zj)) for j, so S_ij = 2 V_i / sqrt(Zi Zj) - [i == j].
  for (int j = 0; j < ports; ++j) {
    const std::vector<Complex> v = system.portVoltages(board, static_cast<std::size_t>(j));
    for (int i = 0; i < ports; ++i) {
      const double scale = 2 / std::sqrt(board.impedances[i] * board.impedances[j]);
      s(i, j) = scale * v[i] - Complex{i == j ? 1.0 : 0.0, 0};
    }
  }
  return s;
}

double decibelsBelow(Complex s) {
  const double n = norm(s);
  return n == 0 ? std::numeric_limits<double>::infinity() : -10 * decimalLog(n);
}

double ResponsePoint::worstReturnLoss() const {
  double worst = std::numeric_limits<double>::infinity();
  for (int i = 0; i < s.ports(); ++i) worst = std::min(worst, decibelsBelow(s(i, i)));
  return worst;
}

FrequencyResponse frequencyResponse(const Board& board, const Parasitics& parasitics,
                                    const FrequencySweep& sweep, double flatness,
                                    double returnLossLimit) {
  FrequencyResponse response;
  response.lossAtDc = decibelsBelow(sParameters(board, parasitics, 0)(1, 0));
  response.bandwidth.flatness = flatness;
  response.bandwidth.returnLossLimit = returnLossLimit;
  for (const double f : sweepFrequencies(sweep)) {
    response.points.push_back({f, sParameters(board, parasitics, f)});
  }
  const auto at = [&](double f) { return ResponsePoint{f, sParameters(board, parasitics, f)}; };
  const auto limit = [&](const auto& holds, std::optional<double>& to, bool& throughSweep) {
    const auto out = std::find_if(response.points.begin(), response.points.end(),
                                  [&](const ResponsePoint& p) { return !holds(p); });
    if (out == response.points.end()) {
      throughSweep = true;
    } else if (out != response.points.begin()) {
      to = crossing(std::prev(out)->frequency, out->frequency,
                    [&](double f) { return holds(at(f)); });
    }
  };
  Bandwidth& b = response.bandwidth;
  limit([&](const ResponsePoint& p) { return isFlat(p, response.lossAtDc, flatness); }, b.flatTo,
        b.flatThroughSweep);
  limit([&](const ResponsePoint& p) { return isMatched(p, returnLossLimit); }, b.matchedTo,
        b.matchedThroughSweep);
  return response;
}

}  // namespace pads
