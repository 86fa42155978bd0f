// SPDX-License-Identifier: MIT
// Parts of a tolerance: the loss and the match over every corner.

#include "pads/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pads/pad_design.h"

namespace {

using pads::NetworkKind;
using pads::PartChoice;

double decibels(double ratio) {
  return 10 * std::log10(ratio);
}
double returnLoss(double reflection) {
  return -20 * std::log10(reflection);
}

// A T of two wires and a 50-ohm shunt between 50 ohms: the pad's input is Zp = 50 || R2, and a
// source of 2 V behind 50 ohms puts |S21| = 2 Zp / (50 + Zp) on the load. With ±10 % the shunt
// is 45 or 55 ohms: 23.684 ohms, |Γ| 0.35714, 3.838 dB; and 26.190 ohms, |Γ| 0.3125, 3.255 dB.
// As a parallel pair 100 || 100 the corners also give 49.5 ohms, within those.
TEST(ToleranceCorners, AShuntBetweenTwoWires) {
  const pads::Network tee = pads::makeNetwork(NetworkKind::Tee, 50, 50);
  const double shunt45 = 50 * 45 / 95.0;
  const double shunt55 = 50 * 55 / 105.0;
  for (const PartChoice shunt :
       {pads::singlePart(50), PartChoice{50, pads::Connection::Parallel, {100, 100}}}) {
    const std::vector<PartChoice> values = {pads::singlePart(0), shunt, pads::singlePart(0)};
    EXPECT_EQ(pads::tolerancePartCount(tee, values), shunt.partCount());
    const pads::ToleranceFigures f = pads::toleranceCorners(tee, values, 50, 50, 10);
    EXPECT_EQ(f.percent, 10);
    EXPECT_NEAR(f.lossMin, 2 * decibels((50 + shunt55) / (2 * shunt55)), 1e-9);
    EXPECT_NEAR(f.lossMax, 2 * decibels((50 + shunt45) / (2 * shunt45)), 1e-9);
    EXPECT_NEAR(*f.returnLossInMin, returnLoss((50 - shunt45) / (50 + shunt45)), 1e-9);
    EXPECT_NEAR(*f.returnLossOutMin, *f.returnLossInMin, 1e-9);
  }
}

// A balanced arm's two legs carry one current and act as one resistor of their sum. An H of
// 12.5-ohm legs and a 100-ohm shunt into 50 ohms is the T of 25, 100, 25: its input is
// 25 + 100 || 75 = 475/7 ohms, |Γ| 125/825, and the power in over the power out 3325/800. An O
// of 100-ohm shunts and 25-ohm legs is the PI of 100, 50, 100: its input is 500/11 ohms,
// |Γ| 1/21, and the ratio 6.875. The loss -20 log10 |S21| is that ratio over 1 - |Γ|^2, the
// share of the available power the input takes. At 0 % every corner is that pad; at 1 % it
// lies inside.
TEST(ToleranceCorners, ABalancedPadIsMeasuredWithItsLegsInSeries) {
  struct Case {
    NetworkKind kind;
    std::vector<double> values;
    double ratio;
    double reflectionIn;
  };
  for (const Case& c :
       {Case{NetworkKind::BalancedTee, {12.5, 100, 12.5}, 3325.0 / 800, 125.0 / 825},
        Case{NetworkKind::BalancedPi, {100, 25, 100}, 6.875, 1.0 / 21}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const pads::Network network = pads::makeNetwork(c.kind, 50, 50);
    std::vector<PartChoice> values;
    for (const double v : c.values) values.push_back(pads::singlePart(v));
    const pads::ToleranceFigures exact = pads::toleranceCorners(network, values, 50, 50, 0);
    const double loss = decibels(c.ratio / (1 - c.reflectionIn * c.reflectionIn));
    EXPECT_NEAR(exact.lossMin, loss, 1e-9);
    EXPECT_NEAR(exact.lossMax, loss, 1e-9);
    EXPECT_NEAR(*exact.returnLossInMin, returnLoss(c.reflectionIn), 1e-9);
    EXPECT_NEAR(*exact.returnLossOutMin, returnLoss(c.reflectionIn), 1e-9);
    const pads::ToleranceFigures onePercent = pads::toleranceCorners(network, values, 50, 50, 1);
    EXPECT_LT(onePercent.lossMin, loss);
    EXPECT_GT(onePercent.lossMax, loss);
    EXPECT_GT(onePercent.lossMax - onePercent.lossMin, 0.01);
    EXPECT_LT(onePercent.lossMax - onePercent.lossMin, 0.2);
  }
}

// Wider parts never narrow the range: each corner of the narrower box lies inside the wider.
TEST(ToleranceCorners, ALargerToleranceNeverNarrowsTheRange) {
  pads::DesignRequest request{NetworkKind::Pi,   50, 75, 20, std::nullopt,
                              pads::Series::E24, 2,  {}, {}};
  request.choice.partsPerPosition = 2;
  std::optional<pads::ToleranceFigures> previous;
  for (const double percent : {0.0, 0.5, 1.0, 2.0, 5.0, 10.0}) {
    request.tolerancePercent = percent;
    const pads::PadDesign d = pads::designPad(request);
    const pads::ToleranceFigures& f = *d.tolerance;
    EXPECT_LE(f.lossMin, d.withStandard->loss + 1e-12);
    EXPECT_GE(f.lossMax, d.withStandard->loss - 1e-12);
    if (previous) {
      SCOPED_TRACE(percent);
      EXPECT_LE(f.lossMin, previous->lossMin);
      EXPECT_GE(f.lossMax, previous->lossMax);
      EXPECT_LE(*f.returnLossInMin, *previous->returnLossInMin);
      EXPECT_LE(*f.returnLossOutMin, *previous->returnLossOutMin);
    }
    previous = f;
  }
  // At 0 % every corner is the pad itself.
  request.tolerancePercent = 0;
  const pads::PadDesign exact = pads::designPad(request);
  EXPECT_NEAR(exact.tolerance->lossMin, exact.withStandard->loss, 1e-9);
  EXPECT_NEAR(exact.tolerance->lossMax, exact.withStandard->loss, 1e-9);
}

// Two parts for each of the H's five resistors is the most: 2^10 corners.
TEST(ToleranceCorners, EveryNetworkWithTwoPartsEachFitsTheCorners) {
  for (const pads::NetworkProperties& p : pads::allNetworks()) {
    const pads::Network network = pads::makeNetwork(p.kind, 50, 50);
    const std::vector<PartChoice> pairs(network.choiceCount,
                                        PartChoice{100, pads::Connection::Series, {82, 18}});
    EXPECT_LE(pads::tolerancePartCount(network, pairs), pads::kMostToleranceParts)
        << static_cast<int>(p.kind);
  }
  const pads::Network h = pads::makeNetwork(NetworkKind::BalancedTee, 50, 50);
  const std::vector<PartChoice> pairs(3, PartChoice{100, pads::Connection::Series, {82, 18}});
  EXPECT_EQ(pads::tolerancePartCount(h, pairs), 10);
}

}  // namespace
