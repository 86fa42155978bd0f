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

// A T of two wires and a 50-ohm shunt between 50 ohms: the pad's input is 50 || R2, and the
// power in over the power out is 50 / (50 || R2). With ±10 % the shunt is 45 or 55 ohms:
// 23.684 ohms, |Γ| 0.35714, 3.245 dB; and 26.190 ohms, |Γ| 0.3125, 2.808 dB. As a parallel
// pair 100 || 100 the corners also give 49.5 ohms, within those.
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
    EXPECT_NEAR(f.lossMin, decibels(50 / shunt55), 1e-9);
    EXPECT_NEAR(f.lossMax, decibels(50 / shunt45), 1e-9);
    EXPECT_NEAR(*f.returnLossInMin, returnLoss((50 - shunt45) / (50 + shunt45)), 1e-9);
    EXPECT_NEAR(*f.returnLossOutMin, *f.returnLossInMin, 1e-9);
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
    EXPECT_LE(pads::tolerancePartCount(network, pairs), pads::kMostToleranceParts) << p.key;
  }
  const pads::Network h = pads::makeNetwork(NetworkKind::BalancedTee, 50, 50);
  const std::vector<PartChoice> pairs(3, PartChoice{100, pads::Connection::Series, {82, 18}});
  EXPECT_EQ(pads::tolerancePartCount(h, pairs), 10);
}

}  // namespace
