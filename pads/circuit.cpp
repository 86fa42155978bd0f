// SPDX-License-Identifier: MIT
#include "pads/circuit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numeric>
#include <type_traits>
#include <utility>

#include "pads/portable_math.h"
#include "pads/wide.h"
#include "pads/wires.h"

namespace pads {

namespace {

// A pad just above its minimum loss has an arm of a millionth of an ohm, whose conductance
// beside the source's takes eight digits off any elimination; its figures are measured in
// double-double so that they still hold to nine, with the same bits on every machine.
using ExtendedReal = Wide;

// Which unknown each node's voltage is: every node joined to another by a wire shares its
// voltage, so both are one unknown; the reference group (the one holding node 0) has none.
struct NodeUnknowns {
  int count = 0;
  // Per node: its unknown, or -1. Zeroed past the network's nodes, since the whole is copied.
  std::array<int, kMostNodes> of{};
};

NodeUnknowns nodeUnknowns(const Network& network, std::span<const double> values) {
  NodeUnknowns unknowns;
  bool anyWire = false;
  for (const Resistor& r : network.resistors) anyWire = anyWire || isWire(values[r.choice]);
  if (!anyWire) {
    unknowns.of[0] = -1;
    for (int node = 1; node < network.nodeCount; ++node) unknowns.of[node] = node - 1;
    unknowns.count = network.nodeCount - 1;
    return unknowns;
  }
  NodeGroups groups;
  for (const Resistor& r : network.resistors) {
    if (isWire(values[r.choice])) groups.merge(groups.rootOf(r.nodeA), groups.rootOf(r.nodeB));
  }
  std::array<int, kMostNodes> unknownOfRoot;
  unknownOfRoot.fill(-1);
  for (int node = 0; node < network.nodeCount; ++node) {
    const int r = groups.rootOf(node);
    if (r == groups.rootOf(0)) {
      unknowns.of[node] = -1;
      continue;
    }
    if (unknownOfRoot[r] < 0) unknownOfRoot[r] = unknowns.count++;
    unknowns.of[node] = unknownOfRoot[r];
  }
  return unknowns;
}

// The conductance matrix of the network's unknowns (see NodeUnknowns). Factored once, it is
// solved for as many sets of injected currents as asked. `Size` is the count of unknowns where
// it is known when compiling (the loops then unrolled, the same operations in the same order),
// 0 where it is only known when running.
template <class Real, int Size = 0>
class NodalSystem {
 public:
  static constexpr int kRoom = Size > 0 ? Size : kMostNodes;  // unknowns it has room for

  NodalSystem(const Network& network, const NodeUnknowns& unknowns, std::span<const double> values)
      : size_(unknowns.count), unknownOf_(unknowns.of) {
    stamp(network, values);
  }
  // Not yet stamped: for a system that clears and stamps each set itself.
  explicit NodalSystem(const NodeUnknowns& unknowns)
      : size_(unknowns.count), unknownOf_(unknowns.of) {}

  int size() const {
    if constexpr (Size > 0) {
      return Size;
    } else {
      return size_;
    }
  }

  // The matrix of other values with the same wires and absent resistors, the unknowns kept.
  void stamp(const Network& network, std::span<const double> values) {
    clear();
    for (const Resistor& r : network.resistors) {
      const double value = values[r.choice];
      if (!isWire(value) && !isOpen(value)) addConductance(r.nodeA, r.nodeB, 1 / Real(value));
    }
  }

  void addConductance(int a, int b, Real conductance) {
    addBetween(unknownOf_[a], unknownOf_[b], conductance);
  }
  void addConductance(Port port, Real conductance) {
    addConductance(port.positive, port.negative, conductance);
  }
  // The same between two unknowns, -1 being the reference.
  void addBetween(int i, int j, Real conductance) {
    if (i >= 0) matrix_[i][i] += conductance;
    if (j >= 0) matrix_[j][j] += conductance;
    if (i >= 0 && j >= 0) {
      matrix_[i][j] -= conductance;
      matrix_[j][i] -= conductance;
    }
  }

  // A matrix of 0s, for stamping by addBetween.
  void clear() {
    for (int row = 0; row < size(); ++row) {
      for (int col = 0; col < size(); ++col) matrix_[row][col] = Real(0);
    }
  }

  // LU factors in place; after this only solve() is of use. A conductance matrix of positive
  // conductances is symmetric and diagonally dominant, so elimination needs no pivoting.
  void factor() {
    for (int col = 0; col < size(); ++col) {
      inversePivot_[col] = 1 / matrix_[col][col];
      for (int row = col + 1; row < size(); ++row) {
        const Real factor = matrix_[row][col] * inversePivot_[col];
        matrix_[row][col] = factor;
        for (int k = col + 1; k < size(); ++k) matrix_[row][k] -= factor * matrix_[col][k];
      }
    }
  }

  // The unknowns' voltages (the first size of them) for `amperes` flowing into the port at its
  // positive node and out at its negative one.
  using Unknowns = std::array<Real, kRoom>;
  Unknowns unknowns(Port port, Real amperes) const {
    return unknownsBetween(unknownOf_[port.positive], unknownOf_[port.negative], amperes);
  }
  // The same for the current into unknown i and out of unknown j, -1 being the reference.
  Unknowns unknownsBetween(int i, int j, Real amperes) const {
    Unknowns x{};  // zeros, past the first size too, since the whole is copied
    if (i >= 0) x[i] += amperes;
    if (j >= 0) x[j] -= amperes;
    for (int col = 0; col < size(); ++col) {
      for (int row = col + 1; row < size(); ++row) x[row] -= matrix_[row][col] * x[col];
    }
    for (int row = size() - 1; row >= 0; --row) {
      for (int k = row + 1; k < size(); ++k) x[row] -= matrix_[row][k] * x[k];
      x[row] *= inversePivot_[row];
    }
    return x;
  }

  // A node's voltage from the unknowns; node 0 and the nodes wired to it are at 0 V.
  Real voltage(const Unknowns& x, int node) const {
    return unknownOf_[node] >= 0 ? x[unknownOf_[node]] : Real(0);
  }
  // The voltage across a port from the unknowns.
  Real across(const Unknowns& x, Port port) const {
    return voltage(x, port.positive) - voltage(x, port.negative);
  }

 private:
  int size_;                               // unknowns
  std::array<int, kMostNodes> unknownOf_;  // per node: its unknown, or -1
  std::array<std::array<Real, kRoom>, kRoom> matrix_;
  std::array<Real, kRoom> inversePivot_;  // 1 / each diagonal element once factored
};

// Calls `body` with the count of unknowns as a constant where the networks' usual counts are
// (the PI's and the L's 2, the T's and the bridged T's 3), and with 0 for any other.
template <class Body>
decltype(auto) withUnknownCount(int count, Body&& body) {
  switch (count) {
    case 2:
      return body(std::integral_constant<int, 2>{});
    case 3:
      return body(std::integral_constant<int, 3>{});
    default:
      return body(std::integral_constant<int, 0>{});
  }
}

// std::sqrt for a double, the double-double root for a Wide.
template <class Real>
Real squareRoot(Real x) {
  using std::sqrt;
  return sqrt(x);
}

// The source and the loads a circuit is driven by: the source as its Norton equivalent, an
// open-circuit voltage of sqrt(4 P Zin) behind Zin being a current of that over Zin in
// parallel with Zin.
template <class Real>
struct Drive {
  double impedanceIn, impedanceOut;
  Real conductanceIn, conductanceOut;
  Real sourceCurrent;
};

template <class Real>
Drive<Real> driveOf(double impedanceIn, double impedanceOut, double availablePower) {
  return {impedanceIn, impedanceOut, 1 / Real(impedanceIn), 1 / Real(impedanceOut),
          squareRoot(4 * Real(availablePower) / impedanceIn)};
}

// The network between a source of internal resistance impedanceIn with `availablePower` and
// loads of impedanceOut, factored, with the ports' voltages for the source and for one ampere
// into the first output.
template <class Real, int Size = 0>
struct DrivenCircuit {
  DrivenCircuit(const Network& network, const NodeUnknowns& unknowns,
                std::span<const double> values, const Drive<Real>& drive)
      : system(network, unknowns, values),
        impedanceIn(drive.impedanceIn),
        impedanceOut(drive.impedanceOut),
        sourceCurrent(drive.sourceCurrent) {
    system.addConductance(network.input, drive.conductanceIn);
    for (const Port& output : network.outputs) system.addConductance(output, drive.conductanceOut);
    system.factor();
    fromSource = system.unknowns(network.input, sourceCurrent);
    inputVoltage = system.across(fromSource, network.input);
    outputVoltage = system.across(fromSource, network.outputs[0]);
    const auto fromOutput = system.unknowns(network.outputs[0], 1);
    inputVoltageFromOutput = system.across(fromOutput, network.input);
    outputVoltageFromOutput = system.across(fromOutput, network.outputs[0]);
  }

  // A node's voltage for the source; node 0 and the nodes wired to it are at 0 V.
  Real voltage(int node) const { return system.voltage(fromSource, node); }
  Real across(Port port) const { return system.across(fromSource, port); }
  Real inputCurrent() const { return sourceCurrent - inputVoltage / impedanceIn; }  // into the pad
  Real powerOut() const { return outputVoltage * outputVoltage / impedanceOut; }
  // One ampere into the output sees the pad in parallel with the output's own load.
  Real outputImpedance() const {
    return 1 / (1 / outputVoltageFromOutput - 1 / Real(impedanceOut));
  }

  // With incident and reflected waves of a port of impedance Z at voltage V and current I in
  // (V ± Z I) / 2 sqrt(Z): a Norton source of J amperes beside Z1 sends in a wave of
  // J sqrt(Z1) / 2, and a port loaded with its impedance sends none back in.
  Scattering scattering() const {
    const Real rootOfBoth = squareRoot(Real(impedanceIn) * impedanceOut);
    return scattering(rootOfBoth, sourceCurrent * impedanceIn, sourceCurrent * rootOfBoth);
  }
  // The same with sqrt(Zin Zout), J Zin and J sqrt(Zin Zout) given.
  Scattering scattering(const Real& rootOfBoth, const Real& currentTimesIn,
                        const Real& currentTimesRoot) const {
    return {static_cast<double>(2 * inputVoltage / currentTimesIn - 1),
            static_cast<double>(2 * outputVoltage / currentTimesRoot),
            static_cast<double>(2 * inputVoltageFromOutput / rootOfBoth),
            static_cast<double>(2 * outputVoltageFromOutput / impedanceOut - 1)};
  }

  NodalSystem<Real, Size> system;
  double impedanceIn, impedanceOut;
  Real sourceCurrent;
  typename NodalSystem<Real, Size>::Unknowns fromSource;
  Real inputVoltage;   // at the input port
  Real outputVoltage;  // across the first output's load
  // The ports' voltages for one ampere into the first output instead of the source's current.
  Real inputVoltageFromOutput, outputVoltageFromOutput;
};

// A balanced network as its unbalanced twin (see NetworkProperties::unbalancedTwin): the twin
// and its values, each the sum of the halves of its choice.
struct Twin {
  const Network* network = nullptr;  // none: the network is measured as it is
  // The twin's values, in the first choiceCount; zero elsewhere, and without a twin.
  std::array<double, kMostNodes> values{};
  std::array<int, kMostNodes> halves{};  // by choice: how many resistors share it

  std::span<const double> valueSpan() const {
    if (!network) return {};
    return {values.data(), static_cast<std::size_t>(network->choiceCount)};
  }
};

const Network& twinNetwork(NetworkKind kind) {
  // The twins (T and PI) do not depend on the impedances.
  static const Network tee = makeNetwork(NetworkKind::Tee, 1, 1);
  static const Network pi = makeNetwork(NetworkKind::Pi, 1, 1);
  return kind == NetworkKind::Tee ? tee : pi;
}

Twin twinOf(const Network& network, std::span<const double> values) {
  Twin twin;
  const std::optional<NetworkKind> kind = networkProperties(network.kind).unbalancedTwin;
  if (!kind) return twin;
  twin.network = &twinNetwork(*kind);
  for (const Resistor& r : network.resistors) ++twin.halves[r.choice];
  for (int c = 0; c < network.choiceCount; ++c) twin.values[c] = twin.halves[c] * values[c];
  return twin;
}

}  // namespace

double Operation::loss() const {
  return 10 * decimalLog(powerIn / powerOut());
}

double Scattering::loss() const {
  return -20 * decimalLog(std::fabs(s21));
}

double PortFigures::loss() const {
  return -10 * quickDecimalLog(powerOut);
}

PortScales::PortScales(double impedanceIn, double impedanceOut)
    : impedanceIn_(impedanceIn), impedanceOut_(impedanceOut) {
  const Drive<Wide> drive = driveOf<Wide>(impedanceIn, impedanceOut, 1);
  conductanceIn_ = drive.conductanceIn;
  conductanceOut_ = drive.conductanceOut;
  sourceCurrent_ = drive.sourceCurrent;
  rootOfBoth_ = squareRoot(Wide(impedanceIn) * impedanceOut);
  currentTimesIn_ = sourceCurrent_ * impedanceIn;
  currentTimesRoot_ = sourceCurrent_ * rootOfBoth_;
}

Scattering scattering(const Network& network, std::span<const double> values, double impedanceIn,
                      double impedanceOut) {
  return scattering(network, values, PortScales(impedanceIn, impedanceOut));
}

Scattering scattering(const Network& network, std::span<const double> values,
                      const PortScales& scales) {
  if (const Twin twin = twinOf(network, values); twin.network) {
    return scattering(*twin.network, twin.valueSpan(), scales);
  }
  const NodeUnknowns unknowns = nodeUnknowns(network, values);
  const Drive<ExtendedReal> drive{scales.impedanceIn(), scales.impedanceOut(),
                                  scales.conductanceIn(), scales.conductanceOut(),
                                  scales.sourceCurrent()};
  return withUnknownCount(unknowns.count, [&](auto size) {
    return DrivenCircuit<ExtendedReal, decltype(size)::value>(network, unknowns, values, drive)
        .scattering(scales.rootOfBoth(), scales.currentTimesIn(), scales.currentTimesRoot());
  });
}

namespace {

template <int Size>
Measurement measureCircuit(const Network& network, const NodeUnknowns& unknowns,
                           std::span<const double> values, double impedanceIn, double impedanceOut,
                           double availablePower) {
  using Real = ExtendedReal;
  const DrivenCircuit<Real, Size> circuit(network, unknowns, values,
                                          driveOf<Real>(impedanceIn, impedanceOut, availablePower));
  Measurement result;
  Operation& operation = result.operation;
  const Real inputCurrent = circuit.inputCurrent();
  operation.powerIn = static_cast<double>(circuit.inputVoltage * inputCurrent);
  operation.loadPowers.reserve(network.outputs.size());
  operation.resistorPowers.reserve(network.resistors.size());
  for (const Port& output : network.outputs) {
    const Real outputVoltage = circuit.across(output);
    operation.loadPowers.push_back(
        static_cast<double>(outputVoltage * outputVoltage / impedanceOut));
  }
  for (const Resistor& r : network.resistors) {
    const double value = values[r.choice];
    const Real v = circuit.voltage(r.nodeA) - circuit.voltage(r.nodeB);
    operation.resistorPowers.push_back(
        isWire(value) || isOpen(value) ? 0.0 : static_cast<double>(v * v / value));
  }
  result.inputImpedance = static_cast<double>(circuit.inputVoltage / inputCurrent);
  result.outputImpedance = static_cast<double>(circuit.outputImpedance());
  result.scattering = circuit.scattering();
  return result;
}

}  // namespace

Measurement measure(const Network& network, std::span<const double> values, double impedanceIn,
                    double impedanceOut, double availablePower) {
  if (const Twin twin = twinOf(network, values); twin.network) {
    Measurement m =
        measure(*twin.network, twin.valueSpan(), impedanceIn, impedanceOut, availablePower);
    // Each half carries the arm's current through half its resistance: half its power.
    std::vector<double> armPowers = std::move(m.operation.resistorPowers);
    m.operation.resistorPowers.clear();
    for (const Resistor& r : network.resistors) {
      m.operation.resistorPowers.push_back(armPowers[r.choice] / twin.halves[r.choice]);
    }
    return m;
  }
  const NodeUnknowns unknowns = nodeUnknowns(network, values);
  return withUnknownCount(unknowns.count, [&](auto size) {
    return measureCircuit<decltype(size)::value>(network, unknowns, values, impedanceIn,
                                                 impedanceOut, availablePower);
  });
}

PortFigures measurePorts(const Network& network, std::span<const double> values, double impedanceIn,
                         double impedanceOut) {
  if (const Twin twin = twinOf(network, values); twin.network) {
    return measurePorts(*twin.network, twin.valueSpan(), impedanceIn, impedanceOut);
  }
  const DrivenCircuit<double> circuit(network, nodeUnknowns(network, values), values,
                                      driveOf<double>(impedanceIn, impedanceOut, 1));
  const double inputCurrent = circuit.inputCurrent();
  return {circuit.inputVoltage * inputCurrent, circuit.powerOut(),
          circuit.inputVoltage / inputCurrent, circuit.outputImpedance()};
}

Operation drive(const Network& network, std::span<const double> values, double impedanceIn,
                double impedanceOut, double availablePower) {
  return measure(network, values, impedanceIn, impedanceOut, availablePower).operation;
}

// The nodal system of a PortSolver, of as many unknowns as its network has.
class PortSolver::System {
 public:
  System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System() = default;
  // Stamps and factors a set of values with the source's and the loads' conductances, and
  // solves it for the source's current: the input's voltage and the first output's.
  virtual std::array<double, 2> load(const Network& network, std::span<const double> values,
                                     double conductanceIn, double conductanceOut,
                                     double sourceCurrent) = 0;
  // The first output's voltage for one ampere into it instead.
  virtual double outputVoltageForOneAmpere(const Network& network) const = 0;
};

namespace {

template <int Size>
class SizedSystem final : public PortSolver::System {
 public:
  SizedSystem(const Network& network, const NodeUnknowns& unknowns, std::span<const double> pattern)
      : system_(network, unknowns, pattern) {}

  std::array<double, 2> load(const Network& network, std::span<const double> values,
                             double conductanceIn, double conductanceOut,
                             double sourceCurrent) override {
    system_.stamp(network, values);
    system_.addConductance(network.input, conductanceIn);
    for (const Port& output : network.outputs) system_.addConductance(output, conductanceOut);
    system_.factor();
    const auto x = system_.unknowns(network.input, sourceCurrent);
    return {system_.across(x, network.input), system_.across(x, network.outputs[0])};
  }

  double outputVoltageForOneAmpere(const Network& network) const override {
    return system_.across(system_.unknowns(network.outputs[0], 1), network.outputs[0]);
  }

 private:
  NodalSystem<double, Size> system_;
};

// Where a network's resistors and ports join the unknowns of one of the usual layouts, the
// same stamping, factoring and solving with every index known when compiling: the same
// operations in the same order, without looking up a node's unknown or a resistor's choice.
// Unknowns are numbered as nodeUnknowns numbers them, -1 being the reference.
struct FixedResistor {
  int first, second;  // its unknowns
  int choice;
};
struct FixedPort {
  int positive, negative;  // its unknowns
};
struct FixedLayout {
  int unknowns;
  int resistorCount;
  std::array<FixedResistor, 4> resistors;  // the first resistorCount of them, in order
  FixedPort input;
  FixedPort output;  // the one output

  bool isOf(const Network& network, const NodeUnknowns& of) const {
    if (of.count != unknowns || static_cast<int>(network.resistors.size()) != resistorCount ||
        network.outputs.size() != 1) {
      return false;
    }
    const auto same = [&of](FixedPort fixed, Port port) {
      return fixed.positive == of.of[port.positive] && fixed.negative == of.of[port.negative];
    };
    for (int i = 0; i < resistorCount; ++i) {
      const Resistor& r = network.resistors[i];
      const FixedResistor f = resistors[i];
      if (f.first != of.of[r.nodeA] || f.second != of.of[r.nodeB] || f.choice != r.choice) {
        return false;
      }
    }
    return same(input, network.input) && same(output, network.outputs[0]);
  }
};

// Input 0, output 1; the T's and the bridged T's middle node 2.
constexpr FixedLayout kPiLayout{.unknowns = 2,
                                .resistorCount = 3,
                                .resistors = {{{0, -1, 0}, {0, 1, 1}, {1, -1, 2}}},
                                .input = {0, -1},
                                .output = {1, -1}};
constexpr FixedLayout kTeeLayout{.unknowns = 3,
                                 .resistorCount = 3,
                                 .resistors = {{{0, 2, 0}, {2, -1, 1}, {2, 1, 2}}},
                                 .input = {0, -1},
                                 .output = {1, -1}};
constexpr FixedLayout kBridgedTeeLayout{
    .unknowns = 3,
    .resistorCount = 4,
    .resistors = {{{0, 2, 0}, {2, 1, 1}, {0, 1, 2}, {2, -1, 3}}},
    .input = {0, -1},
    .output = {1, -1}};
// The minimum-loss pad with its shunt at the input, and at the output.
constexpr FixedLayout kShuntInLayout{.unknowns = 2,
                                     .resistorCount = 2,
                                     .resistors = {{{0, 1, 0}, {0, -1, 1}}},
                                     .input = {0, -1},
                                     .output = {1, -1}};
constexpr FixedLayout kShuntOutLayout{.unknowns = 2,
                                      .resistorCount = 2,
                                      .resistors = {{{0, 1, 0}, {1, -1, 1}}},
                                      .input = {0, -1},
                                      .output = {1, -1}};

template <const FixedLayout& Layout>
class FixedSystem final : public PortSolver::System {
 public:
  explicit FixedSystem(const NodeUnknowns& unknowns) : system_(unknowns) {}

  std::array<double, 2> load(const Network& /*network*/, std::span<const double> values,
                             double conductanceIn, double conductanceOut,
                             double sourceCurrent) override {
    system_.clear();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (stampResistor<I>(values), ...);
    }
    (std::make_index_sequence<Layout.resistorCount>{});
    system_.addBetween(Layout.input.positive, Layout.input.negative, conductanceIn);
    system_.addBetween(Layout.output.positive, Layout.output.negative, conductanceOut);
    system_.factor();
    const auto x =
        system_.unknownsBetween(Layout.input.positive, Layout.input.negative, sourceCurrent);
    return {across(x, Layout.input), across(x, Layout.output)};
  }

  double outputVoltageForOneAmpere(const Network& /*network*/) const override {
    return across(system_.unknownsBetween(Layout.output.positive, Layout.output.negative, 1),
                  Layout.output);
  }

 private:
  using System = NodalSystem<double, Layout.unknowns>;

  template <std::size_t I>
  void stampResistor(std::span<const double> values) {
    constexpr FixedResistor kResistor = Layout.resistors[I];
    const double value = values[kResistor.choice];
    if (!isWire(value) && !isOpen(value)) {
      system_.addBetween(kResistor.first, kResistor.second, 1 / value);
    }
  }

  // As NodalSystem::across, the reference at 0 V.
  static double across(const typename System::Unknowns& x, FixedPort port) {
    const double positive = port.positive >= 0 ? x[port.positive] : 0.0;
    const double negative = port.negative >= 0 ? x[port.negative] : 0.0;
    return positive - negative;
  }

  System system_;
};

// Each kind of system in the room a PortSolver keeps for it.
template <class Kind, class... Arguments>
PortSolver::System* makeIn(PortSolver::SystemRoom& room, Arguments&&... arguments) {
  static_assert(sizeof(Kind) <= sizeof(room));
  static_assert(alignof(Kind) <= alignof(PortSolver::SystemRoom));
  return new (room.data()) Kind(std::forward<Arguments>(arguments)...);
}

PortSolver::System* portSystem(PortSolver::SystemRoom& room, const Network& network,
                               std::span<const double> pattern) {
  const NodeUnknowns unknowns = nodeUnknowns(network, pattern);
  if (kPiLayout.isOf(network, unknowns)) return makeIn<FixedSystem<kPiLayout>>(room, unknowns);
  if (kTeeLayout.isOf(network, unknowns)) return makeIn<FixedSystem<kTeeLayout>>(room, unknowns);
  if (kBridgedTeeLayout.isOf(network, unknowns)) {
    return makeIn<FixedSystem<kBridgedTeeLayout>>(room, unknowns);
  }
  if (kShuntInLayout.isOf(network, unknowns)) {
    return makeIn<FixedSystem<kShuntInLayout>>(room, unknowns);
  }
  if (kShuntOutLayout.isOf(network, unknowns)) {
    return makeIn<FixedSystem<kShuntOutLayout>>(room, unknowns);
  }
  return withUnknownCount(unknowns.count, [&](auto size) {
    return makeIn<SizedSystem<decltype(size)::value>>(room, network, unknowns, pattern);
  });
}

}  // namespace

PortSolver::PortSolver(const Network& network, std::span<const double> pattern, double impedanceIn,
                       double impedanceOut)
    : network_(&network),
      impedanceIn_(impedanceIn),
      impedanceOut_(impedanceOut),
      conductanceIn_(1 / impedanceIn),
      conductanceOut_(1 / impedanceOut),
      sourceCurrent_(std::sqrt(4 * 1.0 / impedanceIn)) {
  const Twin twin = twinOf(network, pattern);
  if (twin.network) {
    twin_ = twin.network;
    halves_ = twin.halves;
    system_ = portSystem(room_, *twin.network, twin.valueSpan());
  } else {
    system_ = portSystem(room_, network, pattern);
  }
}

PortSolver::~PortSolver() {
  system_->~System();
}

void PortSolver::load(std::span<const double> values) {
  const Network& network = twin_ ? *twin_ : *network_;
  std::span<const double> measured = values;
  std::array<double, kMostNodes> sums;  // the first choiceCount of them
  if (twin_) {
    for (int c = 0; c < twin_->choiceCount; ++c) sums[c] = halves_[c] * values[c];
    measured = {sums.data(), static_cast<std::size_t>(twin_->choiceCount)};
  }
  const std::array<double, 2> v =
      system_->load(network, measured, conductanceIn_, conductanceOut_, sourceCurrent_);
  inputVoltage_ = v[0];
  inputCurrent_ = sourceCurrent_ - inputVoltage_ / impedanceIn_;
  powerOut_ = v[1] * v[1] / impedanceOut_;
}

double PortSolver::loss() const {
  return -10 * quickDecimalLog(powerOut_);
}

double PortSolver::outputImpedance() const {
  const Network& network = twin_ ? *twin_ : *network_;
  const double withLoad = system_->outputVoltageForOneAmpere(network);
  return 1 / (1 / withLoad - 1 / impedanceOut_);
}

PortFigures PortSolver::figures() const {
  return {powerIn(), powerOut(), inputImpedance(), outputImpedance()};
}

}  // namespace pads
