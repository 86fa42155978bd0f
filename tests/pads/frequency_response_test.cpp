// SPDX-License-Identifier: MIT
// The pad at radio frequencies: S-parameters against the same circuits worked out another way
// (chains of ABCD matrices in std::complex), the sweep's frequencies, and the usable bandwidth
// of 50-ohm PI pads in three packages against what such pads measure.

#include "pads/frequency_response.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "pads/board.h"
#include "pads/pad_design.h"

namespace {

using pads::NetworkKind;
using Phasor = std::complex<double>;
using Abcd = std::array<Phasor, 4>;  // A, B, C, D

constexpr double kPi = 3.141592653589793;

Abcd operator*(const Abcd& x, const Abcd& y) {
  return {x[0] * y[0] + x[1] * y[2], x[0] * y[1] + x[1] * y[3], x[2] * y[0] + x[3] * y[2],
          x[2] * y[1] + x[3] * y[3]};
}
Abcd seriesArm(Phasor z) {
  return {1.0, z, 0.0, 1.0};
}
Abcd shuntArm(Phasor y) {
  return {1.0, 0.0, y, 1.0};
}

// A part's admittance: R in series with L, C across both.
Phasor partAdmittance(double r, const pads::Parasitics& p, double omega) {
  return 1.0 / Phasor(r, omega * p.seriesInductance) + Phasor(0, omega * p.parallelCapacitance);
}

struct TwoPort {
  Phasor s11, s21, s12, s22;
};

// The S-parameters of a two-port's ABCD matrix between real reference impedances z1 and z2.
TwoPort fromAbcd(const Abcd& m, double z1, double z2) {
  const Phasor& a = m[0];
  const Phasor& b = m[1];
  const Phasor& c = m[2];
  const Phasor& d = m[3];
  const Phasor denominator = a * z2 + b + c * z1 * z2 + d * z1;
  const double root = std::sqrt(z1 * z2);
  return {(a * z2 + b - c * z1 * z2 - d * z1) / denominator, 2 * root / denominator,
          2.0 * (a * d - b * c) * root / denominator,
          (-a * z2 + b - c * z1 * z2 + d * z1) / denominator};
}

pads::PadDesign exactPad(NetworkKind kind, double zin, double zout, double loss) {
  pads::DesignRequest request{};
  request.network = kind;
  request.impedanceIn = zin;
  request.impedanceOut = zout;
  request.loss = loss;
  return pads::designPad(request);
}

void expectSame(const pads::SMatrix& s, const TwoPort& expected, double tolerance) {
  const auto near = [tolerance](pads::Complex got, Phasor want, const char* which) {
    EXPECT_NEAR(got.re, want.real(), tolerance) << which;
    EXPECT_NEAR(got.im, want.imag(), tolerance) << which;
  };
  near(s(0, 0), expected.s11, "S11");
  near(s(1, 0), expected.s21, "S21");
  near(s(0, 1), expected.s12, "S12");
  near(s(1, 1), expected.s22, "S22");
}

constexpr pads::Parasitics kThick0603{
    .seriesInductance = 0.4e-9, .parallelCapacitance = 0.05e-12, .padCapacitance = 0.05e-12};

// Each part lands on two pads: the PI's input and output nodes hold two each (the shunt's and
// the series arm's), the T's middle node three.
TEST(SParameters, AgreeWithAChainOfAbcdMatrices) {
  const pads::Parasitics p = kThick0603;
  for (const double f : {1e6, 3e8, 2.4e9, 1e10, 2e10}) {
    const double w = 2 * kPi * f;
    const Phasor pad(0, w * p.padCapacitance);

    const pads::PadDesign pi = exactPad(NetworkKind::Pi, 50, 50, 20);
    const double r4 = pi.resistors[0].exact;
    const double r5 = pi.resistors[1].exact;
    const Abcd piChain = shuntArm(partAdmittance(r4, p, w) + 2.0 * pad) *
                         seriesArm(1.0 / partAdmittance(r5, p, w)) *
                         shuntArm(partAdmittance(r4, p, w) + 2.0 * pad);
    expectSame(pads::sParameters(pads::boardOf(pi), p, f), fromAbcd(piChain, 50, 50), 1e-12);

    // Between unequal impedances the ports are referred to their own impedances.
    const pads::PadDesign tee = exactPad(NetworkKind::Tee, 50, 75, 12);
    const double r1 = tee.resistors[0].exact;
    const double r2 = tee.resistors[1].exact;
    const double r3 = tee.resistors[2].exact;
    const Abcd teeChain = shuntArm(pad) * seriesArm(1.0 / partAdmittance(r1, p, w)) *
                          shuntArm(partAdmittance(r2, p, w) + 3.0 * pad) *
                          seriesArm(1.0 / partAdmittance(r3, p, w)) * shuntArm(pad);
    expectSame(pads::sParameters(pads::boardOf(tee), p, f), fromAbcd(teeChain, 50, 75), 1e-12);
  }
}

// Two parts in series meet on pads of their own: the junction holds two pads to ground.
TEST(SParameters, PartsInSeriesMeetAtAJunctionOfTheirOwn) {
  const pads::Parasitics p = kThick0603;
  pads::Board board;
  board.nodeCount = 3;
  board.parts = {{1, 2, 100, 0, 0}, {2, 0, 150, 0, 1}};
  board.ports = {{1, 0}};
  board.impedances = {50};
  const double f = 5e9;
  const double w = 2 * kPi * f;
  const Phasor pad(0, w * p.padCapacitance);
  // The one port's impedance: a pad, then 100 ohms, then two pads beside 150 ohms to ground.
  const Phasor inner = 1.0 / (partAdmittance(150, p, w) + 2.0 * pad);
  const Phasor z = 1.0 / (pad + 1.0 / (1.0 / partAdmittance(100, p, w) + inner));
  const Phasor s11 = (z - 50.0) / (z + 50.0);
  const pads::SMatrix s = pads::sParameters(board, p, f);
  EXPECT_NEAR(s(0, 0).re, s11.real(), 1e-12);
  EXPECT_NEAR(s(0, 0).im, s11.imag(), 1e-12);
}

// The S-parameters of a board worked out another way: every node its own unknown (wires as
// conductances of 1e9 S), a ground plane of its own tied to nothing but the pads, and
// Gauss-Jordan elimination with full pivoting in std::complex<long double>.
std::vector<std::vector<Phasor>> referenceS(const pads::Board& board, const pads::Parasitics& p,
                                            double f) {
  using Wide = std::complex<long double>;
  const double w = 2 * kPi * f;
  const auto n = static_cast<std::size_t>(board.nodeCount);
  std::vector<std::vector<Wide>> y(n, std::vector<Wide>(n));
  const auto add = [&y](int a, int b, Wide admittance) {
    const auto i = static_cast<std::size_t>(a);
    const auto j = static_cast<std::size_t>(b);
    y[i][i] += admittance;
    y[j][j] += admittance;
    y[i][j] -= admittance;
    y[j][i] -= admittance;
  };
  for (const pads::BoardPart& part : board.parts) {
    add(part.nodeA, part.nodeB, Wide(partAdmittance(part.resistance, p, w)));
    add(part.nodeA, board.ground, Wide(0, w * p.padCapacitance));
    add(part.nodeB, board.ground, Wide(0, w * p.padCapacitance));
  }
  for (const pads::Wire& wire : board.wires) add(wire.nodeA, wire.nodeB, Wide(1e9));
  for (std::size_t k = 0; k < board.ports.size(); ++k) {
    add(board.ports[k].positive, board.ports[k].negative, 1.0L / Wide(board.impedances[k]));
  }
  // Node 0 is the reference; a node nothing touches is held at 0 V.
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0 || std::abs(y[i][i]) == 0) {
      std::fill(y[i].begin(), y[i].end(), Wide());
      y[i][i] = 1;
    }
  }
  const std::size_t ports = board.ports.size();
  std::vector<std::vector<Phasor>> s(ports, std::vector<Phasor>(ports));
  for (std::size_t j = 0; j < ports; ++j) {
    std::vector<std::vector<Wide>> m = y;
    std::vector<Wide> rhs(n);
    rhs[static_cast<std::size_t>(board.ports[j].positive)] += 1;
    rhs[static_cast<std::size_t>(board.ports[j].negative)] -= 1;
    rhs[0] = 0;
    std::vector<std::size_t> column(n);
    for (std::size_t k = 0; k < n; ++k) column[k] = k;
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t pr = k, pc = k;
      for (std::size_t r = k; r < n; ++r) {
        for (std::size_t c = k; c < n; ++c) {
          if (std::abs(m[r][c]) > std::abs(m[pr][pc])) pr = r, pc = c;
        }
      }
      std::swap(m[k], m[pr]);
      std::swap(rhs[k], rhs[pr]);
      for (auto& row : m) std::swap(row[k], row[pc]);
      std::swap(column[k], column[pc]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r == k) continue;
        const Wide factor = m[r][k] / m[k][k];
        for (std::size_t c = k; c < n; ++c) m[r][c] -= factor * m[k][c];
        rhs[r] -= factor * rhs[k];
      }
    }
    std::vector<Wide> v(n);
    for (std::size_t k = 0; k < n; ++k) v[column[k]] = rhs[k] / m[k][k];
    for (std::size_t i = 0; i < ports; ++i) {
      const Wide across = v[static_cast<std::size_t>(board.ports[i].positive)] -
                          v[static_cast<std::size_t>(board.ports[i].negative)];
      const Wide value =
          2.0L * across / std::sqrt(Wide(board.impedances[i] * board.impedances[j])) -
          Wide(i == j ? 1 : 0);
      s[i][j] = Phasor(static_cast<double>(value.real()), static_cast<double>(value.imag()));
    }
  }
  return s;
}

// Designs whose positions are many parts in series and in parallel (a package at a power),
// balanced and unbalanced, a splitter of eight ways, up where the parts resonate: the matrix
// needs its rows swapped to be solved, at some frequencies and not at others.
TEST(SParameters, AgreeWithAnotherSolverOnBoardsOfManyParts) {
  struct Case {
    NetworkKind kind;
    double zin, zout, loss, power;
    const char* package;
    int ways = 2;
  };
  const Case cases[] = {
      {NetworkKind::BalancedTee, 600, 600, 20, 2, "1206"},
      {NetworkKind::Tee, 600, 600, 20, 2, "1206"},
      {NetworkKind::BalancedPi, 75, 300, 15, 0.5, "0805"},
      {NetworkKind::Pi, 50, 50, 20, 5, "2512"},
      {NetworkKind::Splitter, 50, 50, 0, 1, "0805", 8},
  };
  for (const Case& c : cases) {
    pads::DesignRequest request{};
    request.network = c.kind;
    request.impedanceIn = c.zin;
    request.impedanceOut = c.zout;
    request.loss = c.loss;
    request.power = c.power;
    request.series = pads::Series::E24;
    request.ways = c.ways;
    request.package = *pads::findPackage(c.package, pads::Film::Thick);
    const pads::PadDesign d = pads::designPad(request);
    const pads::Board board = pads::boardOf(d);
    const pads::Parasitics& p = request.package->parasitics;
    for (const double f : {1e7, 1.58e9, 1.6e9, 5e9, 12.5e9, 2e10}) {
      SCOPED_TRACE(std::string(c.package) + " at " + std::to_string(f));
      const pads::SMatrix s = pads::sParameters(board, p, f);
      const std::vector<std::vector<Phasor>> expected = referenceS(board, p, f);
      for (int i = 0; i < s.ports(); ++i) {
        for (int j = 0; j < s.ports(); ++j) {
          EXPECT_NEAR(s(i, j).re, expected[i][j].real(), 1e-9) << i << j;
          EXPECT_NEAR(s(i, j).im, expected[i][j].imag(), 1e-9) << i << j;
        }
      }
    }
  }
}

// At DC the figures are the resistances' alone. The 68/270/68 PI pad: S21 is
// 2 * Vout / Vsource = 0.101442..., a loss of 19.883 dB (where power into the pad over power
// into the load is 19.871 dB); the two halves of an H act as one arm of their sum, like a T's.
TEST(SParameters, AtDcTheResistancesAlone) {
  pads::Board pi;
  pi.nodeCount = 3;
  pi.parts = {{1, 0, 68, 0, 0}, {1, 2, 270, 1, 0}, {2, 0, 68, 2, 0}};
  pi.ports = {{1, 0}, {2, 0}};
  pi.impedances = {50, 50};
  const double shunt = 68.0 * 50 / 118;  // 68 || 50
  // Worked by hand: the input sees 68 || (270 + 28.8136) = 55.408 ohms; the source's 50 ohms
  // in series gives Vin = 55.408 / 105.408 of the source, Vout = Vin * 28.8136 / 298.8136.
  const double zin = 1 / (1 / 68.0 + 1 / (270 + shunt));
  const double vin = zin / (zin + 50);
  const double vout = vin * shunt / (270 + shunt);
  EXPECT_NEAR(pads::decibelsBelow(pads::sParameters(pi, kThick0603, 0)(1, 0)),
              -20 * std::log10(2 * vout), 1e-12);
  EXPECT_NEAR(pads::decibelsBelow(pads::sParameters(pi, kThick0603, 0)(1, 0)), 19.883, 5e-4);

  const pads::PadDesign h = exactPad(NetworkKind::BalancedTee, 600, 150, 15);
  const pads::PadDesign t = exactPad(NetworkKind::Tee, 600, 150, 15);
  const pads::SMatrix hs = pads::sParameters(pads::boardOf(h), kThick0603, 0);
  const pads::SMatrix ts = pads::sParameters(pads::boardOf(t), kThick0603, 0);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      EXPECT_NEAR(hs(i, j).re, ts(i, j).re, 1e-12);
      EXPECT_NEAR(hs(i, j).im, 0, 1e-12);
    }
  }
  EXPECT_NEAR(ts(1, 0).re, std::pow(10, -15.0 / 20), 1e-12) << "exact values: S21 is the loss";
  EXPECT_NEAR(ts(0, 0).re, 0, 1e-12);
}

// The splitter's three ports: each output 6.02 dB down, the outputs isolated from each other
// by the same 6.02 dB, every port matched (the star of Z/3 arms with exact values).
TEST(SParameters, ASplitterHasAPortForEachOutput) {
  const pads::SMatrix s =
      pads::sParameters(pads::boardOf(exactPad(NetworkKind::Splitter, 50, 50, 0)), kThick0603, 0);
  ASSERT_EQ(s.ports(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s(i, i).re, 0, 1e-12);
    for (int j = 0; j < 3; ++j) {
      if (i != j) {
        EXPECT_NEAR(s(i, j).re, 0.5, 1e-12) << i << j;
      }
    }
  }
}

// A balanced pad's ground plane touches no port: the pads' capacitance loads the legs alike,
// so an O whose input and output are mirror images of each other stays reciprocal and
// symmetric at any frequency, and at high frequencies the capacitance does show.
TEST(SParameters, ABalancedPadsPlaneFloats) {
  const pads::Board o = pads::boardOf(exactPad(NetworkKind::BalancedPi, 100, 100, 10));
  const pads::SMatrix s = pads::sParameters(o, kThick0603, 1e10);
  EXPECT_NEAR(s(1, 0).re, s(0, 1).re, 1e-12);
  EXPECT_NEAR(s(1, 0).im, s(0, 1).im, 1e-12);
  EXPECT_NEAR(s(0, 0).re, s(1, 1).re, 1e-12);
  EXPECT_LT(pads::decibelsBelow(s(0, 0)), 40);
}

TEST(Sweep, FrequenciesAreSpacedLogarithmically) {
  const std::vector<double> decades = pads::sweepFrequencies({1e6, 1e9, 4});
  ASSERT_EQ(decades.size(), 4u);
  EXPECT_EQ(decades.front(), 1e6);
  EXPECT_NEAR(decades[1], 1e7, 1e-6);
  EXPECT_NEAR(decades[2], 1e8, 1e-5);
  EXPECT_EQ(decades.back(), 1e9);
  EXPECT_EQ(pads::sweepFrequencies({2.4e9, 2.4e9, 1}), std::vector<double>{2.4e9});
  EXPECT_EQ(pads::sweepFrequencies({1e6, 6e9, pads::kDefaultSweepPoints}).size(), 201u);
}

// 50-ohm PI pads with the exact values, in the table's parasitics of a thick-film 0603, a
// thick-film 1206 and a thin-film 0402 wraparound chip, hold |S21| within 0.5 dB of DC and a
// return loss of 20 dB up to what such pads are measured to, within a tenth (the figures are
// given to two digits, and the parasitics of one package spread wider than that).
TEST(Bandwidth, PiPadsInThreePackages) {
  struct Case {
    double loss;  // dB
    const char* package;
    pads::Film film;
    double flatTo;     // GHz
    double matchedTo;  // GHz
  };
  using pads::Film;
  const std::vector<Case> cases{
      {10, "0402", Film::Thin, 20, 8},      {20, "0402", Film::Thin, 6.2, 8.3},
      {40, "0402", Film::Thin, 0.58, 8.9},  {10, "0603", Film::Thick, 10.5, 6},
      {20, "0603", Film::Thick, 4.2, 6.9},  {40, "0603", Film::Thick, 0.45, 7.7},
      {10, "1206", Film::Thick, 3.8, 1.8},  {20, "1206", Film::Thick, 1.2, 1.9},
      {40, "1206", Film::Thick, 0.11, 2.1},
  };
  for (const Case& c : cases) {
    const pads::Package* package = pads::findPackage(c.package, c.film);
    ASSERT_NE(package, nullptr) << c.package;
    const pads::Board board = pads::boardOf(exactPad(NetworkKind::Pi, 50, 50, c.loss));
    const pads::FrequencyResponse r =
        pads::frequencyResponse(board, package->parasitics, {1e6, 1e11, 201}, 0.5, 20);
    ASSERT_TRUE(r.bandwidth.flatTo && r.bandwidth.matchedTo);
    EXPECT_NEAR(*r.bandwidth.flatTo / 1e9, c.flatTo, 0.1 * c.flatTo) << c.loss << " " << c.package;
    EXPECT_NEAR(*r.bandwidth.matchedTo / 1e9, c.matchedTo, 0.1 * c.matchedTo)
        << c.loss << " " << c.package;
    EXPECT_NEAR(r.lossAtDc, c.loss, 1e-9);
  }
}

// A limit that holds over the whole sweep, and one that fails at its first frequency.
TEST(Bandwidth, LimitsOutsideTheSweep) {
  const pads::Board board = pads::boardOf(exactPad(NetworkKind::Pi, 50, 50, 20));
  const pads::FrequencyResponse low =
      pads::frequencyResponse(board, kThick0603, {1e6, 1e8, 11}, 0.5, 20);
  EXPECT_TRUE(low.bandwidth.flatThroughSweep);
  EXPECT_TRUE(low.bandwidth.matchedThroughSweep);
  EXPECT_FALSE(low.bandwidth.flatTo);
  const pads::FrequencyResponse high =
      pads::frequencyResponse(board, kThick0603, {3e10, 4e10, 11}, 0.5, 20);
  EXPECT_FALSE(high.bandwidth.flatThroughSweep);
  EXPECT_FALSE(high.bandwidth.flatTo);
  EXPECT_FALSE(high.bandwidth.matchedTo);
}

}  // namespace

namespace {

pads::DesignRequest sweptPi(double loss, const pads::Parasitics& parasitics) {
  pads::PartOverrides overrides;
  overrides.seriesInductance = parasitics.seriesInductance;
  overrides.parallelCapacitance = parasitics.parallelCapacitance;
  overrides.padCapacitance = parasitics.padCapacitance;
  pads::DesignRequest request{};
  request.network = NetworkKind::Pi;
  request.impedanceIn = 50;
  request.impedanceOut = 50;
  request.loss = loss;
  request.series = pads::Series::E24;
  request.overrides = overrides;
  request.frequency =
      pads::FrequencyRequest{.sweep = {1e6, 1e11, 201}, .flatness = 0.5, .returnLossLimit = 20};
  return request;
}

// At 40 dB the series resistor's capacitance bypasses it: two 20-dB sections keep the loss
// flat about seven times as far up. A 3-dB pad gains nothing from two sections.
TEST(TwoSections, AHighLossIsFlatterInTwo) {
  const pads::PadDesign forty = pads::designPad(sweptPi(40, kThick0603));
  ASSERT_TRUE(forty.response && forty.twoSections);
  EXPECT_EQ(forty.twoSections->sectionLoss, 20);
  ASSERT_EQ(forty.twoSections->first.size(), 3u);
  const double widening =
      *forty.twoSections->response.bandwidth.flatTo / *forty.response->bandwidth.flatTo;
  EXPECT_GT(widening, 5);
  EXPECT_LT(widening, 9);
  EXPECT_NEAR(forty.twoSections->response.lossAtDc, forty.response->lossAtDc, 0.5);

  const pads::PadDesign three = pads::designPad(sweptPi(3, kThick0603));
  ASSERT_TRUE(three.response);
  EXPECT_FALSE(three.twoSections);
}

}  // namespace

namespace {

// The sweep's figures at DC are the design's own: the loss and both return losses of the
// standard values, as the choice measured them.
TEST(SParameters, AtDcTheDesignsOwnFigures) {
  struct Case {
    NetworkKind kind;
    double zin, zout, loss;
  };
  for (const Case& c : std::vector<Case>{{NetworkKind::Pi, 50, 50, 20},
                                         {NetworkKind::Tee, 50, 75, 12},
                                         {NetworkKind::BalancedTee, 600, 150, 15},
                                         {NetworkKind::BalancedPi, 300, 300, 6},
                                         {NetworkKind::BridgedTee, 600, 600, 10}}) {
    pads::DesignRequest request{};
    request.network = c.kind;
    request.impedanceIn = c.zin;
    request.impedanceOut = c.zout;
    request.loss = c.loss;
    request.series = pads::Series::E12;
    const pads::PadDesign d = pads::designPad(request);
    const pads::SMatrix s = pads::sParameters(pads::boardOf(d), kThick0603, 0);
    ASSERT_TRUE(d.withStandard);
    EXPECT_NEAR(pads::decibelsBelow(s(1, 0)), d.withStandard->loss, 1e-9);
    EXPECT_NEAR(pads::decibelsBelow(s(0, 0)), d.withStandard->in.returnLoss.value_or(1e300), 1e-6);
    EXPECT_NEAR(pads::decibelsBelow(s(1, 1)), d.withStandard->out.returnLoss.value_or(1e300), 1e-6);
  }
}

}  // namespace
