#include "pads/circuit.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace pads {

namespace {

using Real = long double;

bool isWire(double value) {
  return value == 0;
}
bool isOpen(double value) {
  return std::isinf(value);
}

// The conductance matrix of the network's nodes, with wires folded in: every node joined to
// another by a wire shares its voltage, so both become one unknown. The reference node (the
// one holding node 0) has no unknown. It is held and solved in extended precision: a pad
// just above its minimum loss has an arm of a millionth of an ohm, whose conductance beside
// the source's takes eight digits off any elimination, and the figures should still hold to
// nine.
class NodalSystem {
 public:
  NodalSystem(const Network& network, std::span<const double> values)
      : unknownOf_(network.nodeCount, -1) {
    std::vector<int> root(network.nodeCount);
    std::iota(root.begin(), root.end(), 0);
    const auto find = [&root](int node) {
      while (root[node] != node) node = root[node] = root[root[node]];
      return node;
    };
    for (const Resistor& r : network.resistors) {
      if (isWire(values[r.choice])) root[find(r.nodeA)] = find(r.nodeB);
    }
    int unknowns = 0;
    std::vector<int> unknownOfRoot(network.nodeCount, -1);
    for (int node = 0; node < network.nodeCount; ++node) {
      const int r = find(node);
      if (r == find(0)) continue;
      if (unknownOfRoot[r] < 0) unknownOfRoot[r] = unknowns++;
      unknownOf_[node] = unknownOfRoot[r];
    }
    size_ = unknowns;
    matrix_.assign(size_ * size_, 0.0L);
    currents_.assign(size_, 0.0L);
    for (const Resistor& r : network.resistors) {
      const double value = values[r.choice];
      if (!isWire(value) && !isOpen(value)) addConductance(r.nodeA, r.nodeB, 1 / Real(value));
    }
  }

  void addConductance(int a, int b, Real conductance) {
    const int i = unknownOf_[a];
    const int j = unknownOf_[b];
    if (i >= 0) at(i, i) += conductance;
    if (j >= 0) at(j, j) += conductance;
    if (i >= 0 && j >= 0) {
      at(i, j) -= conductance;
      at(j, i) -= conductance;
    }
  }
  void addConductance(Port port, Real conductance) {
    addConductance(port.positive, port.negative, conductance);
  }

  // `amperes` flowing into the port at its positive node and out at its negative one.
  void injectCurrent(Port port, Real amperes) {
    if (unknownOf_[port.positive] >= 0) currents_[unknownOf_[port.positive]] += amperes;
    if (unknownOf_[port.negative] >= 0) currents_[unknownOf_[port.negative]] -= amperes;
  }

  // Every node's voltage, by Gaussian elimination with partial pivoting.
  std::vector<Real> solve() const {
    std::vector<Real> m = matrix_;
    std::vector<Real> rhs = currents_;
    const int n = size_;
    for (int col = 0; col < n; ++col) {
      int pivot = col;
      for (int row = col + 1; row < n; ++row) {
        if (std::fabs(m[row * n + col]) > std::fabs(m[pivot * n + col])) pivot = row;
      }
      if (pivot != col) {
        for (int k = 0; k < n; ++k) std::swap(m[col * n + k], m[pivot * n + k]);
        std::swap(rhs[col], rhs[pivot]);
      }
      for (int row = col + 1; row < n; ++row) {
        const Real factor = m[row * n + col] / m[col * n + col];
        if (factor == 0) continue;
        for (int k = col; k < n; ++k) m[row * n + k] -= factor * m[col * n + k];
        rhs[row] -= factor * rhs[col];
      }
    }
    std::vector<Real> unknown(n);
    for (int row = n - 1; row >= 0; --row) {
      Real sum = rhs[row];
      for (int k = row + 1; k < n; ++k) sum -= m[row * n + k] * unknown[k];
      unknown[row] = sum / m[row * n + row];
    }
    std::vector<Real> voltages(unknownOf_.size(), 0.0L);
    for (std::size_t node = 0; node < unknownOf_.size(); ++node) {
      if (unknownOf_[node] >= 0) voltages[node] = unknown[unknownOf_[node]];
    }
    return voltages;
  }

 private:
  Real& at(int row, int column) { return matrix_[row * size_ + column]; }

  std::vector<int> unknownOf_;  // per node: its unknown, or -1 at the reference
  int size_ = 0;
  std::vector<Real> matrix_;    // size_ x size_, row by row
  std::vector<Real> currents_;  // injected into each unknown's node
};

Real across(const std::vector<Real>& voltages, Port port) {
  return voltages[port.positive] - voltages[port.negative];
}

void loadOutputs(NodalSystem& system, const Network& network, std::size_t from,
                 double impedanceOut) {
  for (std::size_t i = from; i < network.outputs.size(); ++i) {
    system.addConductance(network.outputs[i], 1 / Real(impedanceOut));
  }
}

}  // namespace

double inputImpedance(const Network& network, std::span<const double> values, double impedanceOut) {
  NodalSystem system(network, values);
  loadOutputs(system, network, 0, impedanceOut);
  system.injectCurrent(network.input, 1);
  return static_cast<double>(across(system.solve(), network.input));
}

double outputImpedance(const Network& network, std::span<const double> values, double impedanceIn,
                       double impedanceOut) {
  NodalSystem system(network, values);
  system.addConductance(network.input, 1 / Real(impedanceIn));
  loadOutputs(system, network, 1, impedanceOut);
  system.injectCurrent(network.outputs[0], 1);
  return static_cast<double>(across(system.solve(), network.outputs[0]));
}

double Operation::loss() const {
  return 10 * std::log10(powerIn / powerOut());
}

Operation drive(const Network& network, std::span<const double> values, double impedanceIn,
                double impedanceOut, double availablePower) {
  // The source as its Norton equivalent: an open-circuit voltage of sqrt(4 P Zin) behind Zin
  // is a current of that over Zin in parallel with Zin.
  const Real sourceCurrent = std::sqrt(4 * Real(availablePower) / impedanceIn);
  NodalSystem system(network, values);
  system.addConductance(network.input, 1 / Real(impedanceIn));
  loadOutputs(system, network, 0, impedanceOut);
  system.injectCurrent(network.input, sourceCurrent);
  const std::vector<Real> voltages = system.solve();

  Operation result;
  const Real inputVoltage = across(voltages, network.input);
  result.powerIn = static_cast<double>(inputVoltage * (sourceCurrent - inputVoltage / impedanceIn));
  for (const Port& output : network.outputs) {
    const Real outputVoltage = across(voltages, output);
    result.loadPowers.push_back(static_cast<double>(outputVoltage * outputVoltage / impedanceOut));
  }
  for (const Resistor& r : network.resistors) {
    const double value = values[r.choice];
    const Real v = voltages[r.nodeA] - voltages[r.nodeB];
    result.resistorPowers.push_back(
        isWire(value) || isOpen(value) ? 0.0 : static_cast<double>(v * v / value));
  }
  return result;
}

}  // namespace pads
