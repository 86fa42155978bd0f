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

// The board's nodal analysis, prepared once for every frequency: wires folded in (the two ends
// of a wire are one unknown), node 0's group the reference, and each element's place in the
// matrix worked out. At each frequency the complex conductance matrix is stamped, factored with
// partial pivoting (an inductance's admittance has a negative imaginary part, so the matrix
// need not be diagonally dominant) and solved once from each port, in buffers of its own.
class BoardSolver {
 public:
  BoardSolver(const Board& board, const Parasitics& parasitics) : parasitics_(parasitics) {
    const auto count = static_cast<std::size_t>(board.nodeCount);
    std::vector<std::size_t> group(count);
    std::iota(group.begin(), group.end(), 0);
    const auto find = [&group](int node) {
      auto n = static_cast<std::size_t>(node);
      while (group[n] != n) n = group[n] = group[group[n]];
      return n;
    };
    for (const Wire& w : board.wires) group[find(w.nodeA)] = find(w.nodeB);
    // An unknown for each group that a part or a port touches, and for a ground plane of its
    // own, but none for node 0's group; the nodes a cascade leaves unused have none.
    std::vector<bool> touched(count, false);
    for (const BoardPart& p : board.parts) touched[find(p.nodeA)] = touched[find(p.nodeB)] = true;
    for (const Port& p : board.ports) touched[find(p.positive)] = touched[find(p.negative)] = true;
    touched[find(board.ground)] = true;
    std::vector<int> unknownOfGroup(count, -1);
    std::vector<int> unknownOf(count, -1);
    const std::size_t reference = find(0);
    for (std::size_t node = 0; node < count; ++node) {
      const std::size_t g = find(static_cast<int>(node));
      if (g == reference || !touched[g]) continue;
      if (unknownOfGroup[g] < 0) unknownOfGroup[g] = size_++;
      unknownOf[node] = unknownOfGroup[g];
    }
    const auto unknown = [&unknownOf](int node) {
      return unknownOf[static_cast<std::size_t>(node)];
    };
    for (const BoardPart& p : board.parts) {
      parts_.push_back({unknown(p.nodeA), unknown(p.nodeB), p.resistance});
      pads_.push_back({unknown(p.nodeA), unknown(board.ground), 0});
      pads_.push_back({unknown(p.nodeB), unknown(board.ground), 0});
    }
    for (std::size_t i = 0; i < board.ports.size(); ++i) {
      ports_.push_back({unknown(board.ports[i].positive), unknown(board.ports[i].negative),
                        board.impedances[i]});
    }
    plane_ = board.groundFloats() ? unknown(board.ground) : -1;
    matrix_.resize(static_cast<std::size_t>(size_ * size_));
    pivotRow_.resize(static_cast<std::size_t>(size_));
    x_.resize(static_cast<std::size_t>(size_));
  }

  // The S-parameters at `frequency` Hz. Driven by one ampere beside its own impedance Zj (a
  // source of Zj volts behind Zj), every port terminated: a_j = sqrt(Zj) / 2, b_i = V_i /
  // sqrt(Zi) for i != j and (2 V_j - Zj) / (2 sqrt(Zj)) for j, so S_ij = 2 V_i / sqrt(Zi Zj) -
  // [i == j].
  SMatrix sParameters(double frequency) {
    const double omega = kTwoPi * frequency;
    stamp(omega);
    factor();
    const auto ports = static_cast<int>(ports_.size());
    SMatrix s(ports);
    for (int j = 0; j < ports; ++j) {
      solveFrom(ports_[static_cast<std::size_t>(j)]);
      for (int i = 0; i < ports; ++i) {
        const Stamp& p = ports_[static_cast<std::size_t>(i)];
        const double scale = 2 / std::sqrt(p.value * ports_[static_cast<std::size_t>(j)].value);
        s(i, j) = scale * (voltage(p.a) - voltage(p.b)) - Complex{i == j ? 1.0 : 0.0, 0};
      }
    }
    return s;
  }

 private:
  // An element between two unknowns (-1: the reference) and its value: a part's resistance,
  // a port's impedance.
  struct Stamp {
    int a;
    int b;
    double value;
  };

  Complex& entry(int row, int col) { return matrix_[static_cast<std::size_t>(row * size_ + col)]; }
  Complex voltage(int unknown) const {
    return unknown < 0 ? Complex{} : x_[static_cast<std::size_t>(unknown)];
  }

  void add(int i, int j, Complex y) {
    if (i == j) return;  // both ends one node: no current flows
    if (i >= 0) entry(i, i) += y;
    if (j >= 0) entry(j, j) += y;
    if (i >= 0 && j >= 0) {
      entry(i, j) -= y;
      entry(j, i) -= y;
    }
  }

  void stamp(double omega) {
    std::fill(matrix_.begin(), matrix_.end(), Complex{});
    const Complex across{0, omega * parasitics_.parallelCapacitance};
    for (const Stamp& p : parts_) {
      const Complex seriesBranch{p.value, omega * parasitics_.seriesInductance};
      add(p.a, p.b, Complex{1, 0} / seriesBranch + across);
    }
    const Complex pad{0, omega * parasitics_.padCapacitance};
    if (pad.im != 0) {
      for (const Stamp& p : pads_) add(p.a, p.b, pad);
    } else if (plane_ >= 0) {
      // At DC, or without pads, the plane is joined to nothing: its own 0 V keeps the matrix
      // regular and touches no other unknown.
      entry(plane_, plane_) = Complex{1, 0};
    }
    for (const Stamp& p : ports_) add(p.a, p.b, Complex{1 / p.value, 0});
  }

  void factor() {
    for (int col = 0; col < size_; ++col) {
      int pivot = col;
      for (int row = col + 1; row < size_; ++row) {
        if (norm(entry(row, col)) > norm(entry(pivot, col))) pivot = row;
      }
      pivotRow_[static_cast<std::size_t>(col)] = pivot;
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

  // Every unknown's voltage for one ampere into the port at its positive node and out at its
  // negative one.
  void solveFrom(const Stamp& port) {
    std::fill(x_.begin(), x_.end(), Complex{});
    if (port.a >= 0) x_[static_cast<std::size_t>(port.a)] += Complex{1, 0};
    if (port.b >= 0) x_[static_cast<std::size_t>(port.b)] -= Complex{1, 0};
    // The factoring swapped whole rows, its multipliers with them: every swap first, in
    // order, then the forward substitution.
    for (int col = 0; col < size_; ++col) {
      std::swap(x_[static_cast<std::size_t>(col)],
                x_[static_cast<std::size_t>(pivotRow_[static_cast<std::size_t>(col)])]);
    }
    for (int col = 0; col < size_; ++col) {
      for (int row = col + 1; row < size_; ++row) {
        x_[static_cast<std::size_t>(row)] -= entry(row, col) * x_[static_cast<std::size_t>(col)];
      }
    }
    for (int row = size_ - 1; row >= 0; --row) {
      Complex& xr = x_[static_cast<std::size_t>(row)];
      for (int k = row + 1; k < size_; ++k) xr -= entry(row, k) * x_[static_cast<std::size_t>(k)];
      xr = xr / entry(row, row);
    }
  }

  Parasitics parasitics_;
  int size_ = 0;  // unknowns
  std::vector<Stamp> parts_;
  std::vector<Stamp> pads_;      // two a part: each of its ends to the ground
  std::vector<Stamp> ports_;     // in the board's order
  int plane_ = -1;               // the floating ground plane's unknown, or -1
  std::vector<Complex> matrix_;  // size_ x size_, row by row; L and U once factored
  std::vector<int> pivotRow_;    // the row swapped into each column's place
  std::vector<Complex> x_;       // the right-hand side, then the unknowns' voltages
};

// Whether the point keeps the loss within the flatness of DC, and whether it keeps the match.
// The limits as bounds on |S|^2, worked out once, so that a point is judged without a
// logarithm: the loss within `flatness` dB of `lossAtDc` is |S21|^2 between
// 10^(-(lossAtDc + flatness) / 10) and 10^(-(lossAtDc - flatness) / 10).
struct Limits {
  Limits(double lossAtDc, double flatness, double returnLossLimit)
      : leastTransmission(powerOfTen(-(lossAtDc + flatness) / 10)),
        mostTransmission(powerOfTen(-(lossAtDc - flatness) / 10)),
        mostReflection(powerOfTen(-returnLossLimit / 10)) {}

  bool isFlat(const SMatrix& s) const {
    const double t = norm(s(1, 0));
    return t >= leastTransmission && t <= mostTransmission;
  }
  bool isMatched(const SMatrix& s) const {
    for (int i = 0; i < s.ports(); ++i) {
      if (!(norm(s(i, i)) <= mostReflection)) return false;
    }
    return true;
  }

  double leastTransmission;
  double mostTransmission;
  double mostReflection;
};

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
  // Each a step of the same ratio up from the one before: the rounding of the products adds
  // up to a few parts in 10^13 over the longest sweep, where an exponential a point would
  // take most of the sweep's time.
  const double ratio = exponential(naturalLog(sweep.to / sweep.from) / (sweep.points - 1));
  double f = sweep.from;
  for (int k = 0; k + 1 < sweep.points; ++k, f *= ratio) frequencies.push_back(f);
  frequencies.push_back(sweep.to);
  return frequencies;
}

SMatrix sParameters(const Board& board, const Parasitics& parasitics, double frequency) {
  return BoardSolver(board, parasitics).sParameters(frequency);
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
  return frequencyResponse(board, parasitics, sweepFrequencies(sweep), flatness, returnLossLimit);
}

FrequencyResponse frequencyResponse(const Board& board, const Parasitics& parasitics,
                                    std::span<const double> frequencies, double flatness,
                                    double returnLossLimit) {
  BoardSolver solver(board, parasitics);
  FrequencyResponse response;
  response.lossAtDc = decibelsBelow(solver.sParameters(0)(1, 0));
  response.bandwidth.flatness = flatness;
  response.bandwidth.returnLossLimit = returnLossLimit;
  response.points.reserve(frequencies.size());
  for (const double f : frequencies) {
    response.points.push_back({f, solver.sParameters(f)});
  }
  const auto at = [&](double f) { return ResponsePoint{f, solver.sParameters(f)}; };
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
  const Limits limits(response.lossAtDc, flatness, returnLossLimit);
  limit([&](const ResponsePoint& p) { return limits.isFlat(p.s); }, b.flatTo, b.flatThroughSweep);
  limit([&](const ResponsePoint& p) { return limits.isMatched(p.s); }, b.matchedTo,
        b.matchedThroughSweep);
  return response;
}

}  // namespace pads
