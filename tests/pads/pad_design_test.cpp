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

}  // namespace
