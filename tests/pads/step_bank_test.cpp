// SPDX-License-Identifier: MIT
// The step attenuator: every setting measured as the cascade of its sections as built, the
// choice of standard values judged over the bank, the fitted accuracy and the tolerance.

#include "pads/step_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pads/accuracy_fit.h"
#include "pads/series.h"
#include "pads/step_tolerance.h"

namespace {

using pads::Series;

// A two-port's ABCD matrix, worked out here from the PI's own three resistors, so that the
// bank's cascade of scattering matrices is held to an independent calculation.
struct Abcd {
  double a, b, c, d;
};
Abcd operator*(const Abcd& x, const Abcd& y) {
  return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
          x.c * y.b + x.d * y.d};
}
// Shunt R4, series R5, shunt R6.
Abcd piSection(double r4, double r5, double r6) {
  const Abcd shuntIn{1, 0, 1 / r4, 1};
  const Abcd series{1, r5, 0, 1};
  const Abcd shuntOut{1, 0, 1 / r6, 1};
  return shuntIn * series * shuntOut;
}

struct Worst {
  double lossError;   // dB
  double returnLoss;  // dB, the lower port
};

// Over every setting of the sections, each switched out a through line, between 50 ohms.
Worst worstOverSettings(const std::vector<Abcd>& sections, const std::vector<double>& losses) {
  Worst worst{0, 1e300};
  const double z = 50;
  for (unsigned s = 0; s < (1u << sections.size()); ++s) {
    Abcd m{1, 0, 0, 1};
    double nominal = 0;
    for (std::size_t k = 0; k < sections.size(); ++k) {
      if ((s >> k) & 1u) {
        m = m * sections[k];
        nominal += losses[k];
      }
    }
    const double sum = m.a + m.b / z + m.c * z + m.d;
    const double s21 = 2 / sum;
    const double s11 = (m.a + m.b / z - m.c * z - m.d) / sum;
    const double s22 = (-m.a + m.b / z - m.c * z + m.d) / sum;
    worst.lossError = std::max(worst.lossError, std::fabs(-20 * std::log10(s21) - nominal));
    for (const double g : {s11, s22}) {
      if (g != 0) worst.returnLoss = std::min(worst.returnLoss, -20 * std::log10(std::fabs(g)));
    }
  }
  return worst;
}

// The exact PI between 50 ohms: shunts 50 (K + 1) / (K - 1), series 50 (K² - 1) / 2K.
struct PiValues {
  double shunt, series;
};
PiValues exactPi(double loss) {
  const double k = std::pow(10, loss / 20);
  return {50 * (k + 1) / (k - 1), 50 * (k * k - 1) / (2 * k)};
}

double nearestOf(Series series, double value) {
  const pads::Neighbours n = pads::neighbours(series, value);
  return value - n.below <= n.above - value ? n.below : n.above;
}

// The standard values the design chose, as the test's own sections.
std::vector<Abcd> builtSections(const pads::StepDesign& d) {
  std::vector<Abcd> sections;
  for (const pads::StepSection& s : d.sections) {
    sections.push_back(
        piSection(*s.resistors[0].standard, *s.resistors[1].standard, *s.resistors[2].standard));
  }
  return sections;
}

double score(const Worst& w, const pads::ChoiceRule& rule) {
  return std::max(w.lossError / rule.lossTolerance,
                  std::pow(10, -w.returnLoss / 20) / std::pow(10, -rule.minReturnLoss / 20));
}

// An ideal 7-bit bank of PI sections, 0.5 to 32 dB between 50 ohms, worst over its 128
// settings. Each resistor rounded to its nearest single part gives 0.37 dB / 36.8 dB in E24 and
// 0.17 dB / 46.2 dB in E96. The tool's own choice, measured again here, must be at least as
// good as each row: a lower worst loss error, and a lower score of the single pad's rule (the
// return loss it gives away for that is within the rule's weight).
TEST(StepBank, ChoiceOverTheBankBeatsRoundingEachResistor) {
  const std::vector<double> losses = pads::binarySections(7, 0.5);
  ASSERT_EQ(losses, (std::vector<double>{0.5, 1, 2, 4, 8, 16, 32}));
  struct Row {
    Series series;
    int parts;
    double lossError;   // dB
    double returnLoss;  // dB
    bool reproduced;    // the nearest single parts, worked out here
  };
  for (const Row& row :
       {Row{Series::E24, 1, 0.37, 36.8, true}, Row{Series::E96, 1, 0.17, 46.2, true},
        Row{Series::E24, 2, 0.011, 73.7, false}, Row{Series::E96, 2, 0.0009, 92.9, false}}) {
    SCOPED_TRACE(std::string(pads::seriesName(row.series)) + " parts " + std::to_string(row.parts));
    if (row.reproduced) {
      std::vector<Abcd> nearest;
      for (const double loss : losses) {
        const PiValues v = exactPi(loss);
        const double shunt = nearestOf(row.series, v.shunt);
        nearest.push_back(piSection(shunt, nearestOf(row.series, v.series), shunt));
      }
      const Worst w = worstOverSettings(nearest, losses);
      EXPECT_NEAR(w.lossError, row.lossError, 0.005);
      EXPECT_NEAR(w.returnLoss, row.returnLoss, 0.05);
    }
    pads::StepRequest request;
    request.sections = losses;
    request.series = row.series;
    request.choice.partsPerPosition = row.parts;
    const pads::StepDesign d = pads::designStepBank(request);
    const Worst built = worstOverSettings(builtSections(d), losses);
    EXPECT_NEAR(d.worstLossError, built.lossError, 1e-9);
    EXPECT_NEAR(d.worstReturnLoss, built.returnLoss, 1e-6);
    EXPECT_LE(built.lossError, row.lossError);
    EXPECT_LE(score(built, request.choice), score({row.lossError, row.returnLoss}, request.choice));
    ASSERT_EQ(d.settings.size(), 128u);
    EXPECT_EQ(d.settings[37].nominal, 0.5 + 2 + 16);
  }
}

// Two exact 10 dB sections: every setting's loss is its nominal one, matched, and the
// all-through setting loses nothing. 1 W into a 10 dB PI of 50 ohms: 7.071 V across the
// input shunt of 96.25 ohms, 0.5195 W, the most of any resistor.
TEST(StepBank, ExactSectionsAndTheirDissipation) {
  pads::StepRequest request;
  request.sections = {10, 10};
  request.power = 1;
  const pads::StepDesign d = pads::designStepBank(request);
  ASSERT_EQ(d.settings.size(), 4u);
  const double expected[] = {0, 10, 10, 20};
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_NEAR(d.settings[s].loss, expected[s], 1e-9);
    EXPECT_GT(std::min(d.settings[s].returnLossIn, d.settings[s].returnLossOut), 150);
  }
  EXPECT_LT(d.worstLossError, 1e-9);
  EXPECT_LT(d.accuracy.offset + d.accuracy.percent, 1e-9);
  ASSERT_TRUE(d.largestDissipation);
  EXPECT_NEAR(*d.largestDissipation, 50 / 96.248, 1e-4);
  double total = 0;
  for (const pads::ResistorFigures& r : d.sections[0].resistors) total += *r.powerExact;
  EXPECT_NEAR(total, 0.9, 1e-9);
  EXPECT_FALSE(d.overloaded);

  // In thick-film 1206 chips, 0.25 W each at 25 °C: R4's 0.5195 W leaves a margin of 0.481,
  // below the derating of 2, and no rating sold is given.
  request.package = *pads::findPackage("1206", pads::Film::Thick);
  const pads::StepDesign chips = pads::designStepBank(request);
  const pads::ResistorFigures& r4 = chips.sections[0].resistors[0];
  EXPECT_FALSE(r4.rating);
  ASSERT_TRUE(r4.parts[0].margin);
  EXPECT_NEAR(*r4.parts[0].margin, 0.25 / (50 / 96.248), 1e-4);
  EXPECT_NEAR(*r4.parts[0].filmTemperature, 25 + request.package->thermalResistance * 50 / 96.248,
              0.01);
  EXPECT_TRUE(chips.overloaded);
}

// The envelope ±(a + b % of the setting) over every point with the least mean: worked by hand
// from the upper hull of (setting, |error|).
TEST(StatedAccuracy, LowestEnvelopeOverTheSettings) {
  struct Case {
    std::vector<double> settings, errors;
    double offset, percent;
  };
  for (const Case& c : {
           Case{{0, 20}, {0.1, -0.3}, 0.1, 1},                   // through both points
           Case{{0, 10, 20}, {0.2, 0.2, 0.6}, 0.2, 2},           // the middle lies under
           Case{{0, 10, 20}, {0, 0.1, 0.4}, 0, 2},               // from the origin
           Case{{0, 10, 20, 30}, {0.5, 0.1, 0.2, 0.1}, 0.5, 0},  // flat above a peak at 0
           Case{{0, 1, 2, 3}, {0, 0, 0, 0}, 0, 0},
       }) {
    const pads::StatedAccuracy stated = pads::fitStatedAccuracy(c.settings, c.errors);
    EXPECT_NEAR(stated.offset, c.offset, 1e-12);
    EXPECT_NEAR(stated.percent, c.percent, 1e-12);
    for (std::size_t i = 0; i < c.settings.size(); ++i) {
      EXPECT_GE(stated.at(c.settings[i]) + 1e-12, std::fabs(c.errors[i]));
    }
  }
}

// Worst over every corner of ±tol parts, worked out here with the ABCD cascade.
Worst worstCorners(const std::vector<std::vector<double>>& values,
                   const std::vector<double>& losses, double percent) {
  const std::size_t parts = values.size() * 3;
  Worst worst{0, 1e300};
  for (unsigned mask = 0; mask < (1u << parts); ++mask) {
    std::vector<Abcd> sections;
    for (std::size_t k = 0; k < values.size(); ++k) {
      double r[3];
      for (int i = 0; i < 3; ++i) {
        r[i] = values[k][i] * ((mask >> (3 * k + i)) & 1u ? 1 + percent / 100 : 1 - percent / 100);
      }
      sections.push_back(piSection(r[0], r[1], r[2]));
    }
    const Worst w = worstOverSettings(sections, losses);
    worst.lossError = std::max(worst.lossError, w.lossError);
    worst.returnLoss = std::min(worst.returnLoss, w.returnLoss);
  }
  return worst;
}

// Four sections of three parts are every corner; five are a Monte Carlo from the fixed seed,
// which stays inside the corners' worst and comes near it, and gives the same figures again.
TEST(StepTolerance, CornersAndMonteCarlo) {
  for (const std::size_t count : {std::size_t{4}, std::size_t{5}}) {
    pads::StepRequest request;
    request.sections = pads::binarySections(static_cast<int>(count), 1);
    request.series = Series::E24;
    request.tolerancePercent = 2;
    const pads::StepDesign d = pads::designStepBank(request);
    ASSERT_TRUE(d.tolerance);
    std::vector<std::vector<double>> values;
    for (const pads::StepSection& s : d.sections) {
      values.push_back(
          {*s.resistors[0].standard, *s.resistors[1].standard, *s.resistors[2].standard});
    }
    const Worst corners = worstCorners(values, request.sections, 2);
    if (count == 4) {
      EXPECT_TRUE(d.tolerance->everyCorner);
      EXPECT_EQ(d.tolerance->cases, 4096);
      EXPECT_NEAR(d.tolerance->worstLossError, corners.lossError, 1e-9);
      EXPECT_NEAR(d.tolerance->worstReturnLoss, corners.returnLoss, 1e-6);
    } else {
      EXPECT_FALSE(d.tolerance->everyCorner);
      EXPECT_EQ(d.tolerance->seed, pads::kToleranceSeed);
      EXPECT_EQ(d.tolerance->cases, 2000);
      EXPECT_LE(d.tolerance->worstLossError, corners.lossError);
      EXPECT_GT(d.tolerance->worstLossError, 0.7 * corners.lossError);
      EXPECT_GE(d.tolerance->worstReturnLoss, corners.returnLoss);
      const pads::StepDesign again = pads::designStepBank(request);
      EXPECT_EQ(again.tolerance->worstLossError, d.tolerance->worstLossError);
    }
    // The fitted accuracy covers the tolerance's worst error at every setting.
    for (const pads::StepSetting& s : d.settings) {
      EXPECT_GE(d.accuracy.at(s.nominal) + 1e-12, d.tolerance->worstError[s.setting]);
    }
  }
}

}  // namespace
