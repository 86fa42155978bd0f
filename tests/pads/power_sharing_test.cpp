// SPDX-License-Identifier: MIT
// Positions shared by equal parts of a package, what each resistor takes with the load pulled
// or shorted, and the splitter of N ways.

#include "pads/power_sharing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/pad_design.h"
#include "pads/standard_parts.h"

namespace {

using pads::Connection;
using pads::Film;
using pads::NetworkKind;
using pads::Series;

pads::DesignRequest inPackage(NetworkKind network, double loss, double watts,
                              std::optional<Series> series, std::string_view package,
                              double ambient) {
  pads::DesignRequest request{network, 50, 50, loss, watts, series, 2, {}, {}};
  request.package = *pads::findPackage(package, Film::Thick);
  request.ambient = ambient;
  return request;
}

TEST(PartsToShare, FewestThatEachTakeTheirShare) {
  struct Case {
    double watts, perPart;
    int parts;
  };
  for (const Case& c :
       {Case{0, 0.125, 1}, Case{0.1, 0.125, 1}, Case{0.125, 0.125, 1}, Case{0.25, 0.125, 2},
        Case{0.375, 0.125, 3}, Case{0.5, 0.12, 5}, Case{2, 0.125, 16}, Case{2.01, 0.125, 17},
        Case{4.06, 0.125, 17}, Case{1, 0, 17}}) {
    SCOPED_TRACE(std::to_string(c.watts) + " W at " + std::to_string(c.perPart));
    EXPECT_EQ(pads::partsToShare(c.watts, c.perPart), c.parts);
  }
}

// 61.1 Ω of two E24 parts: 122.2 Ω lies between 120 and 130, 30.55 Ω between 30 and 33.
TEST(EqualPartCandidates, BothConnectionsNearestFirstParallelOnATie) {
  const pads::CandidateList list = pads::nearestEqualPartCandidates(Series::E24, 61.1, 2);
  const std::span<const pads::PartChoice> c = list.span();
  ASSERT_EQ(c.size(), 4u);
  const std::vector<std::pair<double, Connection>> expected{{55, Connection::Parallel},
                                                            {60, Connection::Parallel},
                                                            {65, Connection::Parallel},
                                                            {66, Connection::Series}};
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_NEAR(c[i].value, expected[i].first, 1e-12);
    EXPECT_EQ(c[i].connection, expected[i].second);
    EXPECT_EQ(c[i].partCount(), 2);
    EXPECT_EQ(c[i].cornerPartCount(), 1);
  }
  EXPECT_EQ(c[1].parts[0], 120);
  EXPECT_EQ(c[3].parts[0], 33);
  // A value of the series made exactly keeps its place: 4 × 1 kΩ in parallel for 250 Ω.
  const pads::CandidateList quarters = pads::nearestEqualPartCandidates(Series::E24, 250, 4);
  const std::span<const pads::PartChoice> quarter = quarters.span();
  ASSERT_EQ(quarter.size(), 5u);
  EXPECT_EQ(quarter[2].value, 250);
  EXPECT_EQ(quarter[2].parts[0], 1000);
  EXPECT_EQ(pads::powerShares(quarter[2])[0], 0.25);
}

// The 5 W, 20 dB, 50 Ω PI: exact values 61.11 / 247.5 / 61.11 Ω dissipate 250 / 61.11 =
// 4.091 W, 202.5 / 247.5 = 0.818 W and 2.5 / 61.11 = 0.041 W. A thick-film 2512 takes 1 W
// to 70 °C and 1 × 70 / 85 = 0.824 W at 85 °C; with the derate of 2, R4 needs 9 parts at
// 25 °C (4.09 / 0.5 = 8.2) and 10 at 85 °C (4.09 / 0.412 = 9.9), R5 2, and R6, which needs
// 1, takes as many as its mirror R4.
TEST(PowerSharing, WattLevelPiInEqualParts) {
  struct Case {
    double ambient;
    int r4, r5;
  };
  for (const Case& c : {Case{25, 9, 2}, Case{85, 10, 2}}) {
    SCOPED_TRACE("at " + std::to_string(c.ambient));
    const pads::PadDesign d =
        pads::designPad(inPackage(NetworkKind::Pi, 20, 5, Series::E24, "2512", c.ambient));
    ASSERT_EQ(d.resistors.size(), 3u);
    EXPECT_EQ(d.resistors[0].equalParts, c.r4);
    EXPECT_EQ(d.resistors[1].equalParts, c.r5);
    EXPECT_EQ(d.resistors[2].equalParts, c.r4);
    EXPECT_EQ(d.resistors[2].standard, d.resistors[0].standard);
    EXPECT_EQ(d.resistors[0].parts.size(), static_cast<std::size_t>(c.r4));
    const double derated = c.ambient > 70 ? 70.0 / 85 : 1;
    for (const pads::ResistorFigures& r : d.resistors) {
      SCOPED_TRACE(r.name);
      EXPECT_EQ(r.rating, std::nullopt) << "the package rates the parts";
      double sum = 0;
      for (const pads::PartFigures& p : r.parts) {
        sum += *p.powerStandard;
        EXPECT_NEAR(*p.deratedRating, derated, 1e-12);
        EXPECT_GE(*p.margin, 2 * (1 - 1e-9));
        // A thick-film 2512 rises 85 K a watt.
        const double most = *p.deratedRating / *p.margin;
        EXPECT_NEAR(*p.filmTemperature, c.ambient + 85 * most, 1e-9);
        EXPECT_LE(*p.powerStandard * 2, *p.deratedRating * (1 + 1e-9));
      }
      EXPECT_NEAR(sum, *r.powerStandard, 1e-12);
    }
    EXPECT_NEAR(*d.resistors[0].powerExact, 4.0909, 1e-4);
    EXPECT_NEAR(d.withStandard->loss, 20, 0.3);
  }
}

TEST(PowerSharing, MoreThanSixteenPartsNamesThePosition) {
  // 4.09 W over 1206 parts of 0.25 W / 2 needs 33.
  try {
    pads::designPad(inPackage(NetworkKind::Pi, 20, 5, Series::E24, "1206", 25));
    FAIL() << "no error";
  } catch (const pads::TooManyParts& e) {
    EXPECT_EQ(e.resistor(), "R4");
    EXPECT_NEAR(e.dissipation(), 4.0909, 1e-4);
    EXPECT_DOUBLE_EQ(e.perPart(), 0.125);
  }
  // At or above the film's zero-power temperature nothing fits.
  EXPECT_THROW(pads::designPad(inPackage(NetworkKind::Pi, 20, 0.01, {}, "1206", 155)),
               pads::TooManyParts);
}

// A 10 dB, 50 Ω T of 25.97 / 35.14 / 25.97 Ω with 0.5 W in: 0.1 A through R1 dissipates
// 0.2597 W, 0.0316 A through R3 0.0260 W, and R2 the rest, 0.1643 W. A thin-film 0805 takes
// 0.125 W to 70 °C and 0.125 × 40 / 55 = 0.0909 W at 85 °C, 0.0455 W a part with the derate
// of 2: R1 needs 6 parts (5.7), R2 4 (3.6) and R3 1, which its mirror raises to 6. The two
// then take one value, and the pad is as well matched at its output as at its input.
TEST(PowerSharing, MirrorsTakeTheLargerCountAndStayEqual) {
  pads::DesignRequest request{NetworkKind::Tee, 50, 50, 10, 0.5, Series::E24, 2, {}, {}};
  request.package = *pads::findPackage("0805", Film::Thin);
  request.ambient = 85;
  const pads::PadDesign d = pads::designPad(request);
  ASSERT_EQ(d.resistors.size(), 3u);
  EXPECT_EQ(d.resistors[0].equalParts, 6);
  EXPECT_EQ(d.resistors[1].equalParts, 4);
  EXPECT_EQ(d.resistors[2].equalParts, 6);
  EXPECT_EQ(d.resistors[2].standard, d.resistors[0].standard);
  EXPECT_EQ(d.resistors[2].connection, d.resistors[0].connection);
  EXPECT_EQ(d.resistors[2].parts[0].value, d.resistors[0].parts[0].value);
  EXPECT_NEAR(*d.withStandard->in.returnLoss, *d.withStandard->out.returnLoss, 1e-9);
}

// A 20 dB PI with 2.5 W in: R4 dissipates 125 / 61.11 = 2.05 W, 5 parts of 0.5 W, and R5
// 101.25 / 247.5 = 0.41 W, which one part takes and a pair may make.
TEST(PowerSharing, PairsStayWhereOnePartSufficesAndExactValuesShareInParallel) {
  pads::DesignRequest request = inPackage(NetworkKind::Pi, 20, 2.5, Series::E24, "2512", 25);
  request.choice.partsPerPosition = 2;
  const pads::PadDesign pairs = pads::designPad(request);
  EXPECT_EQ(pairs.resistors[0].equalParts, 5);
  EXPECT_EQ(pairs.resistors[1].equalParts, 0);
  EXPECT_LE(pairs.resistors[1].parts.size(), 2u);
  EXPECT_EQ(pairs.resistors[2].equalParts, 5);

  // Without a series the parts are exact: 9 × 550 Ω in parallel for 61.11 Ω.
  const pads::PadDesign exact = pads::designPad(inPackage(NetworkKind::Pi, 20, 5, {}, "2512", 25));
  EXPECT_EQ(exact.resistors[0].connection, Connection::Parallel);
  EXPECT_EQ(exact.resistors[0].equalParts, 9);
  EXPECT_NEAR(exact.resistors[0].parts[0].value, 550, 1e-9);
  const pads::PartFigures& part = exact.resistors[0].parts[0];
  EXPECT_EQ(part.powerStandard, std::nullopt);
  EXPECT_NEAR(*part.deratedRating / *part.margin, 4.0909 / 9, 1e-4);

  // Equal parts count as one to the tolerance corners.
  request.tolerancePercent = 1;
  EXPECT_NO_THROW(pads::designPad(request));
}

// A 3 dB T of 8.55 / 141.93 / 8.55 Ω with 2 W available from a 50 Ω source (31.62 V open):
// with the output open the source drives 200.45 Ω, and R2 takes 0.0998² × 141.93 = 1.413 W,
// beyond the 1 W of its 2512 (it dissipates 0.484 W matched); shorted, R2 ∥ R3 = 8.06 Ω and
// R1 takes 0.771 W, R3 0.686 W, both within 1 W.
TEST(FaultDissipations, OutputOpenAndShortedWithAWarningWhereAPartIsOverloaded) {
  const pads::PadDesign d = pads::designPad(inPackage(NetworkKind::Tee, 3, 2, {}, "2512", 25));
  ASSERT_EQ(d.resistors.size(), 3u);
  const std::vector<double> open{0.0850931, 1.4125296, 0};
  const std::vector<double> shorted{0.7707067, 0.0413025, 0.6856135};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(d.resistors[i].name);
    EXPECT_NEAR(*d.resistors[i].powerOutputOpen, open[i], 1e-6);
    EXPECT_NEAR(*d.resistors[i].powerOutputShorted, shorted[i], 1e-6);
    EXPECT_EQ(d.resistors[i].overloadedOutputOpen, i == 1);
    EXPECT_FALSE(d.resistors[i].overloadedOutputShorted);
  }
  EXPECT_NEAR(*d.resistors[1].powerExact, 0.4842274, 1e-6);

  // Without a package none of it.
  const pads::PadDesign plain = pads::designPad({NetworkKind::Tee, 50, 50, 3, 2.0, {}, 2, {}, {}});
  EXPECT_EQ(plain.resistors[1].powerOutputOpen, std::nullopt);
  EXPECT_EQ(plain.resistors[1].parts[0].deratedRating, std::nullopt);
}

// N outputs behind arms of Z (N - 1) / (N + 1): matched at every port, 20 log10 N to each
// output, and the same from one output to another.
TEST(Splitter, NWaysMatchedWithTheLossAndIsolationOfTheirCount) {
  for (const int ways : {2, 3, 4, 8, 16}) {
    SCOPED_TRACE(std::to_string(ways) + " ways");
    const pads::Network network = pads::makeNetwork(NetworkKind::Splitter, 50, 50, ways);
    EXPECT_EQ(network.outputs.size(), static_cast<std::size_t>(ways));
    EXPECT_EQ(network.resistors.size(), static_cast<std::size_t>(ways + 1));
    EXPECT_EQ(network.resistors.back().name, "R" + std::to_string(ways + 1));
    const std::vector<double> exact = pads::exactValues(NetworkKind::Splitter, 50, 50, 0, ways);
    EXPECT_NEAR(exact[0], 50.0 * (ways - 1) / (ways + 1), 1e-12);
    EXPECT_EQ(exact[1], exact[0]);
    const double loss = 20 * std::log10(ways);
    EXPECT_NEAR(pads::splitterLoss(ways), loss, 1e-12);

    pads::DesignRequest request{NetworkKind::Splitter, 50, 50, 0, 1.0, {}, 2, {}, {}};
    request.ways = ways;
    const pads::PadDesign d = pads::designPad(request);
    const pads::Scattering s = pads::scattering(network, exact, 50, 50);
    EXPECT_NEAR(s.loss(), loss, 1e-9);
    EXPECT_EQ(pads::reflectionMatch(s.s11).returnLoss, std::nullopt);
    EXPECT_EQ(pads::reflectionMatch(s.s22).returnLoss, std::nullopt);
    EXPECT_NEAR(*d.isolation, loss, 1e-9);
    // 1 W in: each output 1 / N² W, each output arm the same as its load times R / Z.
    const pads::Operation op = pads::drive(network, exact, 50, 50, 1);
    for (const double load : op.loadPowers) EXPECT_NEAR(load, 1.0 / (ways * ways), 1e-12);
    EXPECT_NEAR(*d.resistors[1].powerExact, exact[1] / 50 / (ways * ways), 1e-12);
  }
  // Two ways as they always were: Z / 3.
  EXPECT_EQ(pads::exactValues(NetworkKind::Splitter, 30, 30, 0)[0], 10);
}

}  // namespace
