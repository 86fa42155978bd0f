// SPDX-License-Identifier: MIT
// The package table against the makers' figures, and the derating and film temperature.

#include "pads/packages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pads::Film;

const pads::Package& row(std::string_view name, Film film) {
  const pads::Package* p = pads::findPackage(name, film);
  EXPECT_NE(p, nullptr) << name;
  static const pads::Package kNone{};
  return p ? *p : kNone;
}

TEST(Packages, RatingsAndThermalResistancesOfTheFamilies) {
  struct Case {
    std::string_view name;
    Film film;
    double watts;
    double kelvinPerWatt;  // 0: not given by the family
  };
  for (const Case& c : {Case{"0201", Film::Thick, 0.05, 0}, Case{"0402", Film::Thick, 0.063, 0},
                        Case{"0603", Film::Thick, 0.1, 0}, Case{"0805", Film::Thick, 0.125, 0},
                        Case{"1206", Film::Thick, 0.25, 0}, Case{"1210", Film::Thick, 0.5, 0},
                        Case{"2010", Film::Thick, 0.75, 0}, Case{"2512", Film::Thick, 1, 0},
                        Case{"0402", Film::Thin, 0.063, 870}, Case{"0603", Film::Thin, 0.1, 550},
                        Case{"0805", Film::Thin, 0.125, 440}, Case{"1206", Film::Thin, 0.25, 220},
                        Case{"1210", Film::Thin, 0.33, 170}, Case{"2010", Film::Thin, 0.4, 140},
                        Case{"2512", Film::Thin, 0.5, 110}}) {
    SCOPED_TRACE(std::string(c.name) + " " + std::string(pads::filmName(c.film)));
    const pads::Package& p = row(c.name, c.film);
    EXPECT_EQ(p.ratedPower, c.watts);
    if (c.kelvinPerWatt > 0) {
      EXPECT_EQ(p.thermalResistance, c.kelvinPerWatt);
    }
  }
  EXPECT_EQ(pads::allPackages().size(), 15u);
  EXPECT_EQ(pads::findPackage("0201", Film::Thin), nullptr);
  EXPECT_EQ(pads::findPackage("1812", Film::Thick), nullptr);
}

// At its rated power and the knee's 70 °C a film stands at the temperature where its
// derating ends: 155 °C for thick film by the slope, about 125 °C for the thin family by its
// own thermal resistances (63 mW x 870 K/W = 55 K).
TEST(Packages, RatedPowerAtTheKneeHeatsTheFilmToTheEndOfTheDerating) {
  for (const pads::Package& p : pads::allPackages()) {
    SCOPED_TRACE(std::string(p.name) + " " + std::string(pads::filmName(p.film)));
    EXPECT_NEAR(pads::filmTemperature(p, pads::kRatingKnee, p.ratedPower), p.zeroPowerTemperature,
                1.5);
    EXPECT_EQ(p.zeroPowerTemperature, p.film == Film::Thick ? 155 : 125);
  }
}

TEST(Packages, DeratingIsFlatToTheKneeThenALineToZero) {
  struct Case {
    std::string_view name;
    Film film;
    double ambient;
    double watts;
  };
  for (const Case& c : {
           Case{"1206", Film::Thick, -40, 0.25},
           Case{"1206", Film::Thick, 25, 0.25},
           Case{"1206", Film::Thick, 70, 0.25},
           Case{"1206", Film::Thick, 85, 0.25 * 70 / 85},   // 0.2059 W
           Case{"1206", Film::Thick, 100, 0.25 * 55 / 85},  // 0.1618 W
           Case{"1206", Film::Thick, 155, 0},
           Case{"1206", Film::Thick, 180, 0},
           Case{"0402", Film::Thin, 85, 0.063 * 40 / 55},  // 45.8 mW
           Case{"0402", Film::Thin, 125, 0},
           Case{"2512", Film::Thick, 112.5, 0.5},
       }) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ambient));
    EXPECT_NEAR(pads::deratedPower(row(c.name, c.film), c.ambient), c.watts, 1e-15);
  }
}

TEST(Packages, FilmTemperatureIsTheAmbientPlusTheRise) {
  // 0.25 W in a thin-film 1206 (220 K/W) at 25 °C: 25 + 55 = 80 °C. A thick-film 1206
  // (340 K/W) with 0.2 W at 85 °C: 85 + 68 = 153 °C.
  EXPECT_DOUBLE_EQ(pads::filmTemperature(row("1206", Film::Thin), 25, 0.25), 80);
  EXPECT_DOUBLE_EQ(pads::filmTemperature(row("1206", Film::Thick), 85, 0.2), 153);
}

// The measured ranges: thick 0603-1206 0.4-0.8 nH, 0.05-0.2 pF across, 0.03-0.1 pF a pad;
// thin 0402 about 0.12 nH and 0.04 pF.
TEST(Packages, ParasiticsWithinTheMeasuredRanges) {
  for (std::string_view name : {"0603", "0805", "1206"}) {
    SCOPED_TRACE(std::string(name));
    const pads::Parasitics& p = row(name, Film::Thick).parasitics;
    EXPECT_GE(p.seriesInductance, 0.4e-9 * 0.999);
    EXPECT_LE(p.seriesInductance, 0.8e-9 * 1.001);
    EXPECT_GE(p.parallelCapacitance, 0.05e-12 * 0.999);
    EXPECT_LE(p.parallelCapacitance, 0.2e-12 * 1.001);
    EXPECT_GE(p.padCapacitance, 0.03e-12 * 0.999);
    EXPECT_LE(p.padCapacitance, 0.1e-12 * 1.001);
  }
  const pads::Parasitics& thin = row("0402", Film::Thin).parasitics;
  EXPECT_DOUBLE_EQ(thin.seriesInductance, 0.12e-9);
  EXPECT_DOUBLE_EQ(thin.parallelCapacitance, 0.04e-12);
  // Each film's parasitics grow with its size.
  for (Film film : {Film::Thick, Film::Thin}) {
    double inductance = 0;
    double capacitance = 0;
    for (std::string_view name : pads::packageNames()) {
      const pads::Package* p = pads::findPackage(name, film);
      if (!p) continue;
      SCOPED_TRACE(std::string(name));
      EXPECT_GE(p->parasitics.seriesInductance, inductance);
      EXPECT_GT(p->parasitics.parallelCapacitance, capacitance);
      inductance = p->parasitics.seriesInductance;
      capacitance = p->parasitics.parallelCapacitance;
    }
  }
}

TEST(Packages, FilmNames) {
  EXPECT_EQ(pads::filmFromName("thick"), Film::Thick);
  EXPECT_EQ(pads::filmFromName("thin"), Film::Thin);
  EXPECT_EQ(pads::filmFromName("metal"), std::nullopt);
  EXPECT_EQ(pads::filmName(Film::Thin), "thin");
}

}  // namespace
