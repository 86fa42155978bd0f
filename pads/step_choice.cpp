// SPDX-License-Identifier: MIT
#include "pads/step_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pads/portable_math.h"

namespace pads {

namespace {

constexpr double kEqualScore = 1e-12;      // a share of the score
constexpr double kEqualLossError = 1e-12;  // dB

int highestBit(std::size_t setting) {
  int bit = 0;
  while (setting >> (bit + 1)) ++bit;
  return bit;
}

}  // namespace

void everySetting(std::span<const TwoPort> sections, std::vector<TwoPort>& settings) {
  settings.resize(std::size_t{1} << sections.size());
  settings[0] = kThrough;
  // A setting is the one without its last section, followed by that section.
  for (std::size_t s = 1; s < settings.size(); ++s) {
    const int last = highestBit(s);
    settings[s] = cascade(settings[s ^ (std::size_t{1} << last)], sections[last]);
  }
}

std::vector<double> nominalLosses(std::span<const double> sectionLosses) {
  std::vector<double> nominal(std::size_t{1} << sectionLosses.size(), 0.0);
  for (std::size_t s = 1; s < nominal.size(); ++s) {
    const int last = highestBit(s);
    nominal[s] = nominal[s ^ (std::size_t{1} << last)] + sectionLosses[last];
  }
  return nominal;
}

namespace {

// The score's loss term and reflection term from the extremes of S21 · gain over the settings.
BankScore scoreOf(double least, double most, double reflection, const ChoiceRule& rule,
                  double target) {
  const double error = std::max(-20 * decimalLog(least), 20 * decimalLog(most));
  return {error, reflection, std::max(error / rule.lossTolerance, reflection / target)};
}

// The settings cascaded one at a time, each measured as it is made: the loss error is
// -20 log10 (S21 · gain), so only the extremes of the product need a logarithm. With a bound,
// it stops at the first setting whose product or reflection passes it.
struct Bounds {
  double least;       // the product may not go below this
  double most;        // nor above this
  double reflection;  // nor the reflection above this
};
std::optional<BankScore> measureSettings(std::span<const TwoPort> sections,
                                         std::span<const double> gains, const ChoiceRule& rule,
                                         double target, const Bounds& bounds,
                                         std::vector<TwoPort>& scratch) {
  scratch.resize(std::size_t{1} << sections.size());
  scratch[0] = kThrough;
  double least = 1;
  double most = 1;
  double reflection = 0;
  for (std::size_t s = 1; s < scratch.size(); ++s) {
    const int last = highestBit(s);
    const TwoPort& t = scratch[s] = cascade(scratch[s ^ (std::size_t{1} << last)], sections[last]);
    const double ratio = t.s21 * gains[s];
    least = std::min(least, ratio);
    most = std::max(most, ratio);
    reflection = std::max({reflection, std::fabs(t.s11), std::fabs(t.s22)});
    if (least < bounds.least || most > bounds.most || reflection > bounds.reflection) {
      return std::nullopt;
    }
  }
  return scoreOf(least, most, reflection, rule, target);
}

}  // namespace

BankScore scoreBank(std::span<const TwoPort> sections, std::span<const double> gains,
                    const ChoiceRule& rule, std::vector<TwoPort>& scratch) {
  const double target = powerOfTen(-rule.minReturnLoss / 20);
  constexpr double kAny = std::numeric_limits<double>::infinity();
  return *measureSettings(sections, gains, rule, target, {0, kAny, kAny}, scratch);
}

bool bankRanksBefore(const BankScore& a, const BankScore& b) {
  if (std::fabs(a.score - b.score) > kEqualScore * std::max({1.0, a.score, b.score})) {
    return a.score < b.score;
  }
  if (std::fabs(a.worstLossError - b.worstLossError) > kEqualLossError) {
    return a.worstLossError < b.worstLossError;
  }
  return a.worstReflection < b.worstReflection;
}

std::vector<SectionOption> sectionOptions(const Network& network, std::span<const double> exact,
                                          Series series, double impedance, double loss,
                                          const ChoiceRule& rule) {
  const std::size_t count = exact.size();
  std::vector<std::size_t> source(count);
  for (std::size_t c = 0; c < count; ++c) source[c] = c;
  for (const Mirror m : mirrorsBetween(network.kind, impedance, impedance)) {
    source[m.second] = m.first;
  }
  std::vector<std::vector<PartChoice>> candidates(count);
  for (std::size_t c = 0; c < count; ++c) {
    if (source[c] == c) candidates[c] = partCandidates(series, exact[c], rule.partsPerPosition);
  }
  ChoiceRule single = rule;
  single.alternatives = 0;
  const std::vector<PartChoice> first =
      chooseStandardValues(network, exact, series, impedance, impedance, loss, single)
          .front()
          .values;

  std::vector<SectionOption> options;
  std::vector<std::size_t> index(count, 0);
  std::vector<double> values(count);
  for (;;) {
    SectionOption option;
    for (std::size_t c = 0; c < count; ++c) {
      option.values.push_back(candidates[source[c]][index[source[c]]]);
      values[c] = option.values.back().value;
    }
    option.ports = measureTwoPort(network, values, impedance);
    option.nearest = true;
    for (std::size_t c = 0; c < count; ++c) {
      const PartChoice& p = option.values[c];
      const Neighbours n = neighbours(series, exact[c]);
      const double nearest = exact[c] - n.below <= n.above - exact[c] ? n.below : n.above;
      option.nearest = option.nearest && p.connection == Connection::Single && p.value == nearest;
    }
    const bool isFirst = std::equal(values.begin(), values.end(), first.begin(), first.end(),
                                    [](double v, const PartChoice& p) { return v == p.value; });
    if (isFirst) {
      options.insert(options.begin(), std::move(option));
    } else {
      options.push_back(std::move(option));
    }
    std::size_t c = 0;
    for (; c < count; ++c) {
      if (source[c] != c) continue;
      if (++index[c] < candidates[c].size()) break;
      index[c] = 0;
    }
    if (c == count) break;
  }
  return options;
}

namespace {

// The score of the bank when it could rank before `rival`, none as soon as one setting shows
// that it cannot. The bounds are for pruning alone, and wide enough by 10^-9 that no rounding
// of theirs turns away a bank that could rank before; the score itself is worked out as
// scoreBank's.
std::optional<BankScore> scoreAgainst(std::span<const TwoPort> sections,
                                      std::span<const double> gains, const ChoiceRule& rule,
                                      double target, const BankScore& rival,
                                      std::vector<TwoPort>& scratch) {
  constexpr double kMargin = 1e-9;
  const double limit = rival.score * (1 + kEqualScore + kMargin) + kEqualScore;
  const double error = limit * rule.lossTolerance + kEqualLossError;
  const double ratio = exponential(error * std::log(10.0) / 20) * (1 + kMargin);
  const Bounds bounds{1 / ratio, ratio, limit * target * (1 + kMargin)};
  return measureSettings(sections, gains, rule, target, bounds, scratch);
}

// From `chosen`, each section's option in turn changed while that ranks better.
BankScore improveBank(std::span<const std::vector<SectionOption>> options,
                      std::span<const double> gains, const ChoiceRule& rule,
                      std::vector<std::size_t>& chosen) {
  const double target = powerOfTen(-rule.minReturnLoss / 20);
  std::vector<TwoPort> sections;
  for (std::size_t k = 0; k < options.size(); ++k) sections.push_back(options[k][chosen[k]].ports);
  std::vector<TwoPort> scratch;
  BankScore best = scoreBank(sections, gains, rule, scratch);
  for (bool improved = true; improved;) {
    improved = false;
    for (std::size_t k = 0; k < options.size(); ++k) {
      for (std::size_t i = 0; i < options[k].size(); ++i) {
        if (i == chosen[k]) continue;
        sections[k] = options[k][i].ports;
        const std::optional<BankScore> trial =
            scoreAgainst(sections, gains, rule, target, best, scratch);
        if (trial && bankRanksBefore(*trial, best)) {
          best = *trial;
          chosen[k] = i;
          improved = true;
        }
      }
      sections[k] = options[k][chosen[k]].ports;
    }
  }
  return best;
}

}  // namespace

std::vector<std::size_t> chooseBank(std::span<const std::vector<SectionOption>> options,
                                    std::span<const double> sectionLosses, const ChoiceRule& rule) {
  std::vector<double> gains = nominalLosses(sectionLosses);
  for (double& g : gains) g = powerOfTen(g / 20);
  std::vector<std::size_t> chosen(options.size(), 0);
  const BankScore fromFirst = improveBank(options, gains, rule, chosen);
  std::vector<std::size_t> nearest(options.size(), 0);
  for (std::size_t k = 0; k < options.size(); ++k) {
    const auto found = std::find_if(options[k].begin(), options[k].end(),
                                    [](const SectionOption& o) { return o.nearest; });
    if (found == options[k].end()) return chosen;
    nearest[k] = static_cast<std::size_t>(found - options[k].begin());
  }
  const BankScore fromNearest = improveBank(options, gains, rule, nearest);
  return bankRanksBefore(fromNearest, fromFirst) ? nearest : chosen;
}

}  // namespace pads
