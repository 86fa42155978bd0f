// SPDX-License-Identifier: MIT
// The choice of standard values: the loss and the match weighed together, mirror resistors
// kept equal, the runners-up in rank order.

#include "pads/standard_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/pad_design.h"

namespace {

using pads::NetworkKind;
using pads::Series;

std::vector<pads::Combination> choose(NetworkKind kind, double zin, double zout, double loss,
                                      Series series, pads::ChoiceRule rule = {}) {
  const pads::Network network = pads::makeNetwork(kind, zin, zout);
  const std::vector<double> exact = pads::exactValues(kind, zin, zout, loss);
  return pads::chooseStandardValues(network, exact, series, zin, zout, loss, rule);
}

double returnLoss(double reflection) {
  return -20 * std::log10(reflection);
}

// Each case worked by hand with the source and load of 50 ohms, the loss -20 log10 |S21|: a
// source of 2 V behind 50 ohms puts 1 V on a matched pad's input, and |S21| is then the load's
// voltage. In each the rule that put the return loss first took another combination.
TEST(StandardChoice, HandWorkedPadsWhereLossAndMatchAreWeighedTogether) {
  struct Case {
    std::string name;
    NetworkKind kind;
    double loss;
    Series series;
    double lossTolerance;
    std::vector<double> values;
    double measuredLoss, worseReturnLoss;
  };
  const Case cases[] = {
      // 300 || (18 + 300 || 50): 50.594 ohms, |Γ| 0.005905; the input at 2 x 50.594 / 100.594 V,
      // 0.70423 of it on the load: |S21| 0.70839. The old rule took 270 / 18 / 300.
      {"PI 3 dB", NetworkKind::Pi, 3, Series::E24, 0.3, {300, 18, 300}, 2.9946, 44.58},
      // 51 + 1 || 101: 51.990 ohms, |Γ| 0.019513; the input at 2 x 51.990 / 101.990 V, the
      // middle node at 0.99020 / 51.990 of it, the load at 50 / 101 of that: |S21| 0.0096124,
      // 0.343 dB off, a score of 1.14 against the 0.617 of its match.
      {"T 40 dB", NetworkKind::Tee, 40, Series::E24, 0.3, {51, 1, 51}, 40.343, 34.19},
      // With the loss weighed three times as much: 43 + 0.91 || 93, 43.901 ohms, |Γ| 0.06495,
      // 39.727 dB (a score of 2.73); 51 / 1 / 51 would score 3.43.
      {"T 40 dB, 0.1 dB", NetworkKind::Tee, 40, Series::E24, 0.1, {43, 0.91, 43}, 39.727, 23.75},
      // 62 || (240 + 62 || 50): 50.340 ohms, |Γ| 0.003390; the load at 27.679 / 267.679 of the
      // input's voltage: |S21| 0.10375, 19.680 dB, 0.32 dB off at a return loss of 49.4 dB.
      {"PI 20 dB", NetworkKind::Pi, 20, Series::E24, 0.3, {62, 240, 62}, 19.680, 49.40},
      // 68 || (270 + 68 || 50): 55.394 ohms, |Γ| 0.05118; |S21| 0.10136, 19.883 dB, where the
      // power in over the power out gives 19.871 dB.
      {"PI 20 dB, 0.1 dB", NetworkKind::Pi, 20, Series::E24, 0.1, {68, 270, 68}, 19.883, 25.82},
      // 220 k gives 79.44 dB, where 330 k gives 82.95 dB at hardly a better match.
      {"PI 79 dB in E6", NetworkKind::Pi, 79, Series::E6, 0.3, {47, 220e3, 47}, 79.437, 30.16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pads::ChoiceRule rule;
    rule.lossTolerance = c.lossTolerance;
    const std::vector<pads::Combination> ranked = choose(c.kind, 50, 50, c.loss, c.series, rule);
    ASSERT_EQ(ranked.size(), 1u);
    const pads::Combination& best = ranked.front();
    EXPECT_EQ(best.resistances(), c.values);
    EXPECT_NEAR(best.loss, c.measuredLoss, 0.0005);
    EXPECT_NEAR(returnLoss(best.worseReflection()), c.worseReturnLoss, 0.005);
    EXPECT_NEAR(best.lossError, std::fabs(c.measuredLoss - c.loss), 0.0005);
  }
}

// Every standard value of the series from 1 mΩ to 1 GΩ, in increasing order.
std::vector<double> everyValue(Series series) {
  std::vector<double> values;
  const int start = pads::seriesDecadeStart(series);
  for (int exponent = -3; exponent <= 9; ++exponent) {
    for (const int digits : pads::seriesDecade(series)) {
      values.push_back(digits * std::pow(10.0, exponent) / start);
    }
  }
  return values;
}

// The two standard values below `exact` and the two above, and `exact` when it is one.
std::vector<double> candidatesOf(const std::vector<double>& all, double exact) {
  if (exact == 0 || std::isinf(exact)) return {exact};
  std::vector<double> result;
  const auto same = [exact](double v) { return std::fabs(v - exact) <= 1e-9 * exact; };
  const auto firstNotBelow =
      std::find_if(all.begin(), all.end(), [&](double v) { return v > exact || same(v); });
  for (auto it = firstNotBelow - 2; it != firstNotBelow; ++it) result.push_back(*it);
  auto above = firstNotBelow;
  if (same(*above)) result.push_back(*above++);
  result.push_back(*above);
  result.push_back(*(above + 1));
  return result;
}

// Whether two sets of values agree to rounding: 10^-1 in doubles is not 1 / 10.
bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i] || std::fabs(a[i] - b[i]) <= 1e-12 * std::fabs(a[i]))) return false;
  }
  return true;
}

// The choice is the least score of all candidates, found here by trying every one of them.
TEST(StandardChoice, NoCandidateScoresBelowTheChoiceInAnyNetworkOrSeries) {
  const pads::ChoiceRule rule;
  const double target = std::pow(10.0, -rule.minReturnLoss / 20);
  for (const Series series : {Series::E6, Series::E24, Series::E96}) {
    const std::vector<double> all = everyValue(series);
    for (const pads::NetworkProperties& p : pads::allNetworks()) {
      for (const double zout : {50.0, 75.0}) {
        if (p.equalImpedancesOnly && zout != 50) continue;
        if (p.kind == NetworkKind::MinimumLoss && zout == 50) continue;
        for (const double asked : {6.0, 13.7, 31.0}) {
          const double loss = p.kind == NetworkKind::MinimumLoss ? pads::minimumLoss(50, zout)
                              : p.kind == NetworkKind::Splitter  ? pads::splitterLoss()
                                                                 : asked;
          SCOPED_TRACE(("network " + std::to_string(static_cast<int>(p.kind))) + " " +
                       std::string(pads::seriesName(series)) + " to " + std::to_string(zout) +
                       " ohms at " + std::to_string(loss));
          const pads::Network network = pads::makeNetwork(p.kind, 50, zout);
          const std::vector<double> exact = pads::exactValues(p.kind, 50, zout, loss);
          const pads::Combination best =
              pads::chooseStandardValues(network, exact, series, 50, zout, loss, rule).front();

          std::vector<std::vector<double>> options;
          for (const double e : exact) options.push_back(candidatesOf(all, e));
          const auto mirrors = pads::mirrorsBetween(p.kind, 50, zout);
          std::vector<std::size_t> at(exact.size(), 0);
          bool bestIsACandidate = false;
          int tried = 0;
          for (bool more = true; more;) {
            std::vector<double> values(exact.size());
            for (std::size_t c = 0; c < exact.size(); ++c) values[c] = options[c][at[c]];
            bool mirrored = true;
            for (const pads::Mirror m : mirrors) mirrored &= values[m.first] == values[m.second];
            if (mirrored) {
              ++tried;
              const pads::PortFigures f = pads::measurePorts(network, values, 50, zout);
              const double gamma =
                  std::max(std::fabs(f.inputImpedance - 50) / (f.inputImpedance + 50),
                           std::fabs(f.outputImpedance - zout) / (f.outputImpedance + zout));
              const double score =
                  std::max(std::fabs(f.loss() - loss) / rule.lossTolerance, gamma / target);
              EXPECT_LE(best.score, score * (1 + 1e-9));
              bestIsACandidate |= sameValues(values, best.resistances());
            }
            more = false;
            for (std::size_t c = 0; c < exact.size() && !more; ++c) {
              if (++at[c] < options[c].size()) {
                more = true;
              } else {
                at[c] = 0;
              }
            }
          }
          EXPECT_TRUE(bestIsACandidate);
          EXPECT_GT(tried, 1);
        }
      }
    }
  }
}

// The runners-up come in rank order, each a different combination, none before the best.
TEST(StandardChoice, AlternativesFollowInRankOrder) {
  pads::ChoiceRule rule;
  rule.alternatives = 20;
  const std::vector<pads::Combination> ranked =
      choose(NetworkKind::Tee, 50, 75, 12, Series::E12, rule);
  // Three free resistors of four or five candidates each: more than 21 combinations.
  ASSERT_EQ(ranked.size(), 21u);
  for (std::size_t i = 1; i < ranked.size(); ++i) {
    EXPECT_FALSE(pads::ranksBefore(ranked[i], ranked[i - 1])) << i;
    EXPECT_NE(ranked[i].resistances(), ranked[i - 1].resistances()) << i;
  }
  rule.alternatives = 0;
  EXPECT_EQ(choose(NetworkKind::Tee, 50, 75, 12, Series::E12, rule).front().resistances(),
            ranked.front().resistances());
}

// Ties: equal scores go to the smaller loss error, then to the better match.
TEST(StandardChoice, TiesGoToTheSmallerLossErrorThenTheBetterMatch) {
  const auto combination = [](double score, double lossError, double reflection) {
    return pads::Combination{{}, 0, reflection, reflection / 2, score, lossError};
  };
  EXPECT_TRUE(pads::ranksBefore(combination(1, 0.5, 0.1), combination(2, 0.01, 0.001)));
  EXPECT_TRUE(pads::ranksBefore(combination(1, 0.05, 0.1), combination(1, 0.06, 0.001)));
  EXPECT_TRUE(pads::ranksBefore(combination(1, 0.05, 0.01), combination(1, 0.05, 0.02)));
  EXPECT_FALSE(pads::ranksBefore(combination(1, 0.05, 0.01), combination(1, 0.05, 0.01)));
}

struct HandbookFigures {
  double medianLossError = 0;
  double worstLossError = 0;
  double worstReturnLoss = 1e9;
  int belowThirtyDecibels = 0;  // pads whose worse return loss is below 30 dB
  bool symmetric = true;
};

// T and PI between 50 ohms, 1 to 40 dB in 1 dB steps, as a handbook's table lists them.
HandbookFigures handbookTable(Series series, int partsPerPosition,
                              double lossTolerance = pads::ChoiceRule{}.lossTolerance) {
  HandbookFigures figures;
  std::vector<double> errors;
  for (const NetworkKind kind : {NetworkKind::Tee, NetworkKind::Pi}) {
    for (int loss = 1; loss <= 40; ++loss) {
      pads::DesignRequest request{kind, 50, 50, double(loss), std::nullopt, series, 2, {}, {}};
      request.choice.partsPerPosition = partsPerPosition;
      request.choice.lossTolerance = lossTolerance;
      const pads::PadDesign d = pads::designPad(request);
      errors.push_back(std::fabs(d.withStandard->loss - loss));
      double worse = 1e9;
      for (const pads::PortMatch& m : {d.withStandard->in, d.withStandard->out}) {
        worse = std::min(worse, m.returnLoss.value_or(1e9));
      }
      figures.worstReturnLoss = std::min(figures.worstReturnLoss, worse);
      figures.belowThirtyDecibels += worse < 30 ? 1 : 0;
      figures.symmetric &= d.resistors[0].standard == d.resistors[2].standard;
    }
  }
  std::sort(errors.begin(), errors.end());
  figures.medianLossError = (errors[errors.size() / 2 - 1] + errors[errors.size() / 2]) / 2;
  figures.worstLossError = errors.back();
  return figures;
}

// With the loss tolerance of 0.3 dB, E24 parts keep every return loss of the table at 28.3 dB
// or better, all but one of the 80 pads at 30 dB, and the loss to a median of 0.107 dB and at
// worst 0.357 dB; with 0.1 dB the loss comes to a median of 0.086 dB but the worst return loss
// falls to 22.2 dB, and 22 of the pads are below 30 dB.
TEST(StandardChoice, AHandbookTableInE24AndE96) {
  const HandbookFigures e24 = handbookTable(Series::E24, 1);
  EXPECT_NEAR(e24.medianLossError, 0.107, 0.0005);
  EXPECT_NEAR(e24.worstLossError, 0.357, 0.0005);
  EXPECT_NEAR(e24.worstReturnLoss, 28.26, 0.005);
  EXPECT_EQ(e24.belowThirtyDecibels, 1);
  EXPECT_TRUE(e24.symmetric);

  const HandbookFigures loss = handbookTable(Series::E24, 1, 0.1);
  EXPECT_NEAR(loss.medianLossError, 0.086, 0.0005);
  EXPECT_NEAR(loss.worstLossError, 0.273, 0.0005);
  EXPECT_NEAR(loss.worstReturnLoss, 22.17, 0.005);
  EXPECT_EQ(loss.belowThirtyDecibels, 22);

  // E96: a median of 0.048 dB, at worst 0.101 dB, every return loss above 40 dB.
  const HandbookFigures e96 = handbookTable(Series::E96, 1);
  EXPECT_NEAR(e96.medianLossError, 0.0475, 0.0005);
  EXPECT_NEAR(e96.worstLossError, 0.1009, 0.0005);
  EXPECT_GE(e96.worstReturnLoss, 40.4);
  EXPECT_TRUE(e96.symmetric);

  const HandbookFigures pairs = handbookTable(Series::E24, 2);
  EXPECT_LE(pairs.worstLossError, 0.02);
  EXPECT_GE(pairs.worstReturnLoss, 50);
  EXPECT_TRUE(pairs.symmetric);
}

}  // namespace
