// SPDX-License-Identifier: MIT
// The design formulas of every network, checked through the circuit analysis (which knows
// nothing of them) and against published and hand-worked values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/network.h"
#include "pads/pad_design.h"

namespace {

using pads::NetworkKind;

struct ImpedancePair {
  double in, out;
};

constexpr NetworkKind kAllNetworks[] = {NetworkKind::Tee,         NetworkKind::Pi,
                                        NetworkKind::BridgedTee,  NetworkKind::MinimumLoss,
                                        NetworkKind::BalancedTee, NetworkKind::BalancedPi,
                                        NetworkKind::Splitter};

// The losses to try for a network between two impedances: its own loss for the minimum-loss
// pad and the splitter, else the minimum itself (between unequal impedances) and a spread of
// losses above it.
std::vector<double> lossesFor(NetworkKind kind, ImpedancePair z) {
  const double minimum = pads::minimumLoss(z.in, z.out);
  if (kind == NetworkKind::MinimumLoss) return {minimum};
  if (kind == NetworkKind::Splitter) return {pads::splitterLoss()};
  std::vector<double> losses;
  if (z.in != z.out) losses.push_back(minimum);
  for (double loss : {0.1, 1.0, 3.0, 6.0, 10.0, 20.0, 40.0, 60.0}) {
    if (loss > minimum) losses.push_back(loss);
  }
  // Far apart, the minimum is beyond every loss above; and a pad well above it.
  if (minimum > 60) losses.push_back(minimum + 20);
  if (z.in != z.out) losses.push_back(minimum + 1e-6);
  return losses;
}

void expectRelative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// The impedances designed for reach from 1 µΩ to 1 TΩ, a ratio of 1e18; the analysis holds
// to 1e24, where the legs of a balanced pad sit 1e12 times the output's voltage from its
// reference.
constexpr ImpedancePair kExtremePairs[] = {{1e12, 1e-6},    {1e-6, 1e12},  {1e12, 1e-3},
                                           {100e9, 100e-6}, {1e-12, 1e12}, {1e18, 1e-6},
                                           {1e12, 1e12},    {1e-6, 1e-6}};

TEST(ExactValues, MatchBothPortsGiveTheLossAndKeepThePower) {
  std::vector<ImpedancePair> pairs = {{50, 50}, {50, 75}, {75, 50}, {600, 50}, {4.7, 600}};
  pairs.insert(pairs.end(), std::begin(kExtremePairs), std::end(kExtremePairs));
  for (const NetworkKind kind : kAllNetworks) {
    for (const ImpedancePair z : pairs) {
      if (pads::needsEqualImpedances(kind) && z.in != z.out) continue;
      if (kind == NetworkKind::MinimumLoss && z.in == z.out) continue;
      for (const double loss : lossesFor(kind, z)) {
        SCOPED_TRACE(("network " + std::to_string(static_cast<int>(kind))) + " " +
                     std::to_string(z.in) + " to " + std::to_string(z.out) + " ohms at " +
                     std::to_string(loss) + " dB");
        const pads::Network network = pads::makeNetwork(kind, z.in, z.out);
        const std::vector<double> values = pads::exactValues(kind, z.in, z.out, loss);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(network.choiceCount));
        for (const double v : values) EXPECT_GE(v, 0) << "no negative resistor";

        const pads::Measurement m = pads::measure(network, values, z.in, z.out, 10);
        expectRelative(m.inputImpedance, z.in, 1e-9, "Zin as the source sees it");
        expectRelative(m.outputImpedance, z.out, 1e-9, "Zout beside the load");
        const pads::Operation& op = m.operation;
        EXPECT_NEAR(op.loss(), loss, 1e-9) << "loss";
        const pads::Scattering& s = m.scattering;
        EXPECT_NEAR(s.s11, 0, 1e-9);
        EXPECT_NEAR(s.s22, 0, 1e-9);
        EXPECT_NEAR(s.loss(), loss, 1e-9) << "a matched pad's S21 is its loss";
        expectRelative(s.s12, s.s21, 1e-9, "a network of resistors is reciprocal");
        EXPECT_EQ(pads::scattering(network, values, z.in, z.out).s21, s.s21);
        expectRelative(op.powerIn, 10, 1e-9, "a matched pad takes the whole available power");
        const double dissipated =
            std::accumulate(op.resistorPowers.begin(), op.resistorPowers.end(), 0.0);
        const double delivered = std::accumulate(op.loadPowers.begin(), op.loadPowers.end(), 0.0);
        expectRelative(dissipated + delivered, op.powerIn, 1e-9, "power balance");
      }
    }
  }
}

// Mismatched ports, each referred to its own impedance. A T of two wires and no shunt joins
// 50 ohms straight to 75: S11 = (75 - 50) / 125, S22 = -S11, S21 = 2 sqrt(50 x 75) / 125. A
// 100-ohm series arm between 50 ohms: S11 = 100 / 200, S21 = 2 x 50 / 200. A 25-ohm shunt:
// 16.667 ohms at the input, S11 = -1/2 and S21 = 2 x 16.667 / 66.667.
TEST(Scattering, MismatchedPortsWorkedByHand) {
  constexpr double kOpen = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double zin, zout;
    std::vector<double> values;
    double s11, s21, s22;
  };
  const Case cases[] = {
      {"50 to 75 ohms joined", 50, 75, {0, kOpen, 0}, 0.2, 2 * std::sqrt(3750.0) / 125, -0.2},
      {"series 100 ohms", 50, 50, {100, kOpen, 0}, 0.5, 0.5, 0.5},
      {"shunt 25 ohms", 50, 50, {0, 25, 0}, -0.5, 0.5, -0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pads::Network tee = pads::makeNetwork(NetworkKind::Tee, c.zin, c.zout);
    const pads::Scattering s = pads::scattering(tee, c.values, c.zin, c.zout);
    EXPECT_NEAR(s.s11, c.s11, 1e-15);
    EXPECT_NEAR(s.s21, c.s21, 1e-15);
    EXPECT_NEAR(s.s12, c.s21, 1e-15);
    EXPECT_NEAR(s.s22, c.s22, 1e-15);
    EXPECT_NEAR(s.loss(), -20 * std::log10(c.s21), 1e-12);
  }
}

// The solver prepared once gives each set of values the figures of a solve of its own, to
// the bit, for every network and after sets of other values, wires and absent resistors too;
// from 75 to 50 ohms the minimum-loss pad has its shunt at the output.
TEST(PortSolver, GivesEachSetTheFiguresOfItsOwnSolve) {
  for (const NetworkKind kind : kAllNetworks) {
    for (const ImpedancePair z :
         {ImpedancePair{50, 50}, ImpedancePair{50, 75}, ImpedancePair{75, 50}}) {
      if (pads::needsEqualImpedances(kind) && z.in != z.out) continue;
      if (kind == NetworkKind::MinimumLoss && z.in == z.out) continue;
      SCOPED_TRACE(("network " + std::to_string(static_cast<int>(kind))) + " to " +
                   std::to_string(z.out));
      const pads::Network network = pads::makeNetwork(kind, z.in, z.out);
      const double loss = lossesFor(kind, z).front();
      const std::vector<double> exact = pads::exactValues(kind, z.in, z.out, loss);
      pads::PortSolver solver(network, exact, z.in, z.out);
      for (const double factor : {1.0, 1.1, 0.93, 1.0}) {
        std::vector<double> values = exact;
        for (std::size_t c = 0; c < values.size(); ++c) values[c] *= c % 2 ? factor : 2 - factor;
        solver.load(values);
        const pads::PortFigures own = pads::measurePorts(network, values, z.in, z.out);
        const pads::PortFigures prepared = solver.figures();
        EXPECT_EQ(prepared.powerIn, own.powerIn) << factor;
        EXPECT_EQ(prepared.powerOut, own.powerOut) << factor;
        EXPECT_EQ(prepared.inputImpedance, own.inputImpedance) << factor;
        EXPECT_EQ(prepared.outputImpedance, own.outputImpedance) << factor;
        EXPECT_EQ(solver.loss(), own.loss()) << factor;
      }
    }
  }
}

// The scales of the ports worked out once serve every set of values between the same
// impedances: each set gets the scattering of its own measurement, to the bit.
TEST(PortScales, GiveEachSetTheScatteringOfItsOwn) {
  for (const NetworkKind kind : kAllNetworks) {
    for (const ImpedancePair z : {ImpedancePair{50, 50}, ImpedancePair{50, 75}}) {
      if (pads::needsEqualImpedances(kind) && z.in != z.out) continue;
      if (kind == NetworkKind::MinimumLoss && z.in == z.out) continue;
      SCOPED_TRACE(("network " + std::to_string(static_cast<int>(kind))) + " to " +
                   std::to_string(z.out));
      const pads::Network network = pads::makeNetwork(kind, z.in, z.out);
      const std::vector<double> exact =
          pads::exactValues(kind, z.in, z.out, lossesFor(kind, z).front());
      const pads::PortScales scales(z.in, z.out);
      for (const double factor : {1.0, 1.1, 0.93}) {
        std::vector<double> values = exact;
        for (std::size_t c = 0; c < values.size(); ++c) values[c] *= c % 2 ? factor : 2 - factor;
        const pads::Scattering own = pads::scattering(network, values, z.in, z.out);
        const pads::Scattering scaled = pads::scattering(network, values, scales);
        EXPECT_EQ(scaled.s11, own.s11) << factor;
        EXPECT_EQ(scaled.s21, own.s21) << factor;
        EXPECT_EQ(scaled.s12, own.s12) << factor;
        EXPECT_EQ(scaled.s22, own.s22) << factor;
      }
    }
  }
}

// The two halves of a balanced arm are one value carrying one current: whatever the
// impedances, both get the same figures, with the exact values and with the standard ones,
// and the standard values' powers add up to the power in.
TEST(ExactValues, HalvesOfAnArmGetTheSameFiguresAtAnyRatio) {
  for (const NetworkKind kind : {NetworkKind::BalancedTee, NetworkKind::BalancedPi}) {
    for (const ImpedancePair z : kExtremePairs) {
      const double minimum = pads::minimumLoss(z.in, z.out);
      for (const double loss : {minimum + (z.in == z.out ? 10 : 0), minimum + 0.5, minimum + 40}) {
        SCOPED_TRACE(("network " + std::to_string(static_cast<int>(kind))) + " " +
                     std::to_string(z.in) + " to " + std::to_string(z.out) + " ohms at " +
                     std::to_string(loss) + " dB");
        const pads::PadDesign d =
            pads::designPad({kind, z.in, z.out, loss, 1.0, pads::Series::E24, 2, {}, {}});
        const pads::Network network = pads::makeNetwork(kind, z.in, z.out);
        for (std::size_t i = 0; i < d.resistors.size(); ++i) {
          for (std::size_t j = i + 1; j < d.resistors.size(); ++j) {
            if (network.resistors[i].choice != network.resistors[j].choice) continue;
            const pads::ResistorFigures& a = d.resistors[i];
            const pads::ResistorFigures& b = d.resistors[j];
            EXPECT_EQ(a.powerExact, b.powerExact) << a.name << " and " << b.name;
            EXPECT_EQ(a.powerStandard, b.powerStandard) << a.name << " and " << b.name;
            EXPECT_EQ(a.rating, b.rating) << a.name << " and " << b.name;
          }
        }
        std::vector<double> standard;
        for (const pads::Resistor& r : network.resistors) {
          if (standard.size() <= static_cast<std::size_t>(r.choice)) {
            standard.push_back(*d.resistors[&r - network.resistors.data()].standard);
          }
        }
        const pads::Operation op = pads::drive(network, standard, z.in, z.out, 1);
        const double dissipated =
            std::accumulate(op.resistorPowers.begin(), op.resistorPowers.end(), 0.0);
        expectRelative(dissipated + op.powerOut(), op.powerIn, 1e-9, "power balance");
      }
    }
  }
}

// Published 50-ohm attenuator tables and the formulas worked on paper.
struct PublishedRow {
  std::string name;
  NetworkKind kind;
  double in, out, loss;
  std::vector<double> values;  // one a choice, to the published four figures
};

TEST(ExactValues, PublishedRows) {
  const double minimum5075 = pads::minimumLoss(50, 75);
  const PublishedRow rows[] = {
      {"T 10 dB", NetworkKind::Tee, 50, 50, 10, {25.97, 35.14, 25.97}},
      {"T 20 dB", NetworkKind::Tee, 50, 50, 20, {40.91, 10.10, 40.91}},
      {"PI 10 dB", NetworkKind::Pi, 50, 50, 10, {96.25, 71.15, 96.25}},
      {"PI 20 dB", NetworkKind::Pi, 50, 50, 20, {61.11, 247.5, 61.11}},
      {"bridged T 6 dB", NetworkKind::BridgedTee, 50, 50, 6, {50, 50, 49.76, 50.24}},
      {"L 50 to 75", NetworkKind::MinimumLoss, 50, 75, 0, {43.30, 86.60}},
      {"T 50 to 75 at the minimum", NetworkKind::Tee, 50, 75, minimum5075, {0, 86.60, 43.30}},
      {"H 10 dB: halves of the T's arms",
       NetworkKind::BalancedTee,
       50,
       50,
       10,
       {12.99, 35.14, 12.99}},
      {"O 20 dB: halves of the PI's series arm",
       NetworkKind::BalancedPi,
       50,
       50,
       20,
       {61.11, 123.75, 61.11}},
      {"splitter, Z/3", NetworkKind::Splitter, 50, 50, 0, {16.67, 16.67}},
  };
  for (const PublishedRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<double> values = pads::exactValues(row.kind, row.in, row.out, row.loss);
    ASSERT_EQ(values.size(), row.values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_NEAR(values[i], row.values[i], 0.006 + 5e-4 * row.values[i]) << "choice " << i;
    }
  }
}

TEST(MinimumLoss, WorkedByHand) {
  EXPECT_EQ(pads::minimumLoss(50, 50), 0);
  // r = 1.5: 20 log10(sqrt(1.5) + sqrt(0.5)) = 20 log10(1.93185).
  EXPECT_NEAR(pads::minimumLoss(50, 75), 5.71948, 1e-5);
  EXPECT_NEAR(pads::minimumLoss(75, 50), 5.71948, 1e-5);
  // r = 12: 20 log10(3.46410 + 3.31662) = 20 log10(6.78073).
  EXPECT_NEAR(pads::minimumLoss(50, 600), 16.6255, 1e-4);
  EXPECT_NEAR(pads::splitterLoss(), 6.0206, 1e-4);
}

// At the minimum the arm on the lower-impedance side of a T is a wire and the shunt on the
// higher-impedance side of a PI is gone, exactly, in both directions; the rest is the L pad:
// series sqrt(600 * 550) = 574.46, shunt 600 * 50 / 574.46 = 52.223.
TEST(MinimumLoss, DegeneratesIntoTheLPadWithoutRoundingDebris) {
  const double loss = pads::minimumLoss(50, 600);
  const double open = INFINITY;
  struct Case {
    NetworkKind kind;
    double in, out;
    std::vector<double> expected;
  };
  for (const Case& c : {Case{NetworkKind::Tee, 50, 600, {0, 52.2233, 574.456}},
                        Case{NetworkKind::Tee, 600, 50, {574.456, 52.2233, 0}},
                        Case{NetworkKind::Pi, 50, 600, {52.2233, 574.456, open}},
                        Case{NetworkKind::Pi, 600, 50, {open, 574.456, 52.2233}},
                        Case{NetworkKind::BalancedTee, 50, 600, {0, 52.2233, 287.228}},
                        Case{NetworkKind::BalancedPi, 600, 50, {open, 287.228, 52.2233}}}) {
    SCOPED_TRACE(("network " + std::to_string(static_cast<int>(c.kind))) + " from " +
                 std::to_string(c.in));
    const std::vector<double> values = pads::exactValues(c.kind, c.in, c.out, loss);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (c.expected[i] == 0 || std::isinf(c.expected[i])) {
        EXPECT_EQ(values[i], c.expected[i]) << "choice " << i;
      } else {
        EXPECT_NEAR(values[i], c.expected[i], 1e-3) << "choice " << i;
      }
    }
  }
}

}  // namespace
