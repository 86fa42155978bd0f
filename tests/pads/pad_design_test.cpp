// SPDX-License-Identifier: MIT
// Standard values, what they give in the circuit, dissipations and ratings.

#include "pads/pad_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "pads/formulas.h"
#include "pads/ratings.h"

namespace {

using pads::NetworkKind;
using pads::Series;

TEST(StandardValues, WiresAndAbsentResistorsStayAsTheyAre) {
  pads::DesignRequest request{
      NetworkKind::Tee, 50, 600, pads::minimumLoss(50, 600), 10.0, Series::E24, 2, {}, {}};
  const pads::PadDesign tee = pads::designPad(request);
  ASSERT_EQ(tee.resistors.size(), 3u);
  EXPECT_EQ(tee.resistors[0].exact, 0);
  EXPECT_EQ(tee.resistors[0].standard, 0.0);
  EXPECT_EQ(tee.resistors[0].powerExact, 0.0);
  EXPECT_EQ(tee.resistors[0].rating, std::nullopt) << "a wire needs no rating";

  request.network = NetworkKind::Pi;
  const pads::PadDesign pi = pads::designPad(request);
  EXPECT_TRUE(std::isinf(pi.resistors[2].exact));
  EXPECT_TRUE(std::isinf(*pi.resistors[2].standard));
  EXPECT_EQ(pi.resistors[2].powerStandard, 0.0);
  for (const auto& r : pi.resistors) {
    EXPECT_GE(r.exact, 0);
    EXPECT_GE(*r.standard, 0);
  }
}

TEST(StandardValues, APerfectMatchHasNoReturnLoss) {
  // A 30-ohm splitter's arms are 10 ohms, in every series: the standard values are exact.
  const pads::PadDesign splitter =
      pads::designPad({NetworkKind::Splitter, 30, 30, 0, std::nullopt, Series::E6, 2, {}, {}});
  ASSERT_TRUE(splitter.withStandard);
  EXPECT_EQ(splitter.withStandard->in.returnLoss, std::nullopt);
  EXPECT_EQ(splitter.withStandard->out.returnLoss, std::nullopt);
  EXPECT_EQ(splitter.withStandard->in.vswr, 1.0);
  EXPECT_NEAR(splitter.withStandard->loss, 6.0206, 1e-4);
  EXPECT_NEAR(splitter.request.loss, 6.0206, 1e-4);

  const pads::PortMatch slightly = pads::portMatch(51, 50);
  EXPECT_NEAR(*slightly.returnLoss, 40.09, 0.01);  // reflection 1/101
  EXPECT_NEAR(slightly.vswr, 1.02, 1e-12);
}

// 50 to 75 ohms, PI, 10 dB, 10 W: the dissipations of the exact values worked out from the
// port voltages (sqrt(500) V in, sqrt(75) V out): W4 = 500 / 77.107, W5 = (22.361 - 8.660)^2 /
// 87.142, W6 = 75 / 207.43.
TEST(Dissipations, ExactValuesAtTheAskedPower) {
  const pads::PadDesign d =
      pads::designPad({NetworkKind::Pi, 50, 75, 10, 10.0, Series::E24, 2, {}, {}});
  ASSERT_EQ(d.resistors.size(), 3u);
  EXPECT_NEAR(*d.resistors[0].powerExact, 6.4845, 1e-3);
  EXPECT_NEAR(*d.resistors[1].powerExact, 2.1540, 1e-3);
  EXPECT_NEAR(*d.resistors[2].powerExact, 0.36156, 1e-4);
  // Twice 6.48 W and twice the standard part's: 20 W; 2.15 W: 5 W; 0.36 W: 1 W.
  EXPECT_EQ(d.resistors[0].rating, 20.0);
  EXPECT_EQ(d.resistors[1].rating, 5.0);
  EXPECT_EQ(d.resistors[2].rating, 1.0);
  EXPECT_NEAR(d.minimumLoss, 5.7195, 1e-4);

  const pads::PadDesign none = pads::designPad({NetworkKind::Pi, 50, 75, 10, {}, {}, 2, {}, {}});
  EXPECT_EQ(none.resistors[0].powerExact, std::nullopt);
  EXPECT_EQ(none.resistors[0].standard, std::nullopt);
  EXPECT_EQ(none.resistors[0].rating, std::nullopt);
  EXPECT_EQ(none.withStandard, std::nullopt);
}

TEST(Ratings, SmallestAtLeastTheDeratedDissipation) {
  struct Case {
    double dissipation, derate;
    std::optional<double> rating;
  };
  for (const Case& c :
       {Case{0, 2, 0.0625}, Case{0.03125, 2, 0.0625}, Case{0.0313, 2, 0.1}, Case{0.25, 2, 0.5},
        Case{0.3, 2, 1}, Case{1.2, 2, 3}, Case{0.3, 1, 0.5}, Case{400, 2, 800}, Case{500, 2, 1000},
        Case{500.1, 2, std::nullopt}, Case{90, 3, 500}}) {
    SCOPED_TRACE(std::to_string(c.dissipation) + " W derated " + std::to_string(c.derate));
    EXPECT_EQ(pads::ratingFor(c.dissipation, c.derate), c.rating);
  }
}

// A table works its basis out once, from its first request; every row then gets the design
// its own request gives, for the minimum-loss pad on either side and a splitter of more ways
// too, whose networks depend on the impedances and the ways.
TEST(DesignBasis, GivesEachRowTheDesignOfItsOwn) {
  struct Case {
    NetworkKind network;
    double in, out;
    int ways;
  };
  for (const Case c :
       {Case{NetworkKind::Tee, 50, 75, 2}, Case{NetworkKind::Pi, 600, 50, 2},
        Case{NetworkKind::MinimumLoss, 50, 75, 2}, Case{NetworkKind::MinimumLoss, 75, 50, 2},
        Case{NetworkKind::BalancedPi, 600, 600, 2}, Case{NetworkKind::Splitter, 50, 50, 4}}) {
    SCOPED_TRACE(static_cast<int>(c.network));
    const double least = pads::minimumLoss(c.in, c.out);
    const pads::DesignRequest first{.network = c.network,
                                    .impedanceIn = c.in,
                                    .impedanceOut = c.out,
                                    .loss = least + 1,
                                    .power = 1.0,
                                    .series = Series::E24,
                                    .tolerancePercent = 1.0,
                                    .ways = c.ways};
    const pads::DesignBasis basis = pads::designBasis(first);
    for (const double above : {1.0, 12.5, 40.0}) {
      pads::DesignRequest row = first;
      row.loss = least + above;
      const pads::PadDesign onBasis = pads::designPad(row, basis);
      const pads::PadDesign own = pads::designPad(row);
      ASSERT_EQ(onBasis.resistors.size(), own.resistors.size());
      for (std::size_t i = 0; i < own.resistors.size(); ++i) {
        EXPECT_EQ(onBasis.resistors[i].name, own.resistors[i].name);
        EXPECT_EQ(onBasis.resistors[i].exact, own.resistors[i].exact);
        EXPECT_EQ(onBasis.resistors[i].standard, own.resistors[i].standard);
        EXPECT_EQ(onBasis.resistors[i].powerStandard, own.resistors[i].powerStandard);
      }
      ASSERT_TRUE(onBasis.withStandard && own.withStandard);
      EXPECT_EQ(onBasis.withStandard->loss, own.withStandard->loss);
      EXPECT_EQ(onBasis.withStandard->in.returnLoss, own.withStandard->in.returnLoss);
      EXPECT_EQ(onBasis.withStandard->out.returnLoss, own.withStandard->out.returnLoss);
      ASSERT_TRUE(onBasis.tolerance && own.tolerance);
      EXPECT_EQ(onBasis.tolerance->lossMin, own.tolerance->lossMin);
      EXPECT_EQ(onBasis.tolerance->lossMax, own.tolerance->lossMax);
    }
  }
}

}  // namespace
