// SPDX-License-Identifier: MIT
#include "pads/standard_choice.h"

#include <algorithm>
#include <cmath>

#include "pads/circuit.h"
#include "pads/portable_math.h"

namespace pads {

namespace {

// Scores within this share of each other are equal, and the loss error decides.
constexpr double kEqualScore = 1e-12;
constexpr double kEqualLossError = 1e-12;  // dB

bool nearlyEqual(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Each choice's candidates, and for each choice the one whose candidate it takes: itself, or
// the first of its mirror pair.
struct SearchSpace {
  std::vector<std::vector<PartChoice>> candidates;
  std::vector<int> source;
};

SearchSpace searchSpace(const Network& network, std::span<const double> exact, Series series,
                        double impedanceIn, double impedanceOut, int partsPerPosition,
                        std::span<const int> equalParts) {
  const auto countOf = [equalParts](std::size_t c) {
    return c < equalParts.size() ? equalParts[c] : 1;
  };
  SearchSpace space;
  space.source.resize(exact.size());
  for (std::size_t c = 0; c < exact.size(); ++c) space.source[c] = static_cast<int>(c);
  // Mirrors of unequal counts stay free: the input's shunt of a watt-level PI may need four
  // parts where the output's takes one.
  for (const Mirror m : mirrorsBetween(network.kind, impedanceIn, impedanceOut)) {
    if (countOf(m.first) == countOf(m.second)) space.source[m.second] = m.first;
  }
  space.candidates.resize(exact.size());
  for (std::size_t c = 0; c < exact.size(); ++c) {
    if (space.source[c] != static_cast<int>(c)) continue;
    space.candidates[c] = countOf(c) > 1 ? equalPartCandidates(series, exact[c], countOf(c))
                                         : partCandidates(series, exact[c], partsPerPosition);
  }
  return space;
}

// 10^(-minReturnLoss / 20), worked out once for the many designs of a table with one goal.
double reflectionGoal(double minReturnLoss) {
  thread_local double lastGoal = -1;
  thread_local double lastReflection = 0;
  if (minReturnLoss != lastGoal) {
    lastGoal = minReturnLoss;
    lastReflection = powerOfTen(-minReturnLoss / 20);
  }
  return lastReflection;
}

}  // namespace

double Combination::worseReflection() const {
  return std::max(reflectionIn, reflectionOut);
}

std::vector<double> Combination::resistances() const {
  std::vector<double> result;
  result.reserve(values.size());
  for (const PartChoice& v : values) result.push_back(v.value);
  return result;
}

bool ranksBefore(const Combination& a, const Combination& b) {
  if (!nearlyEqual(a.score, b.score, kEqualScore)) return a.score < b.score;
  if (std::fabs(a.lossError - b.lossError) > kEqualLossError) return a.lossError < b.lossError;
  return a.worseReflection() < b.worseReflection();
}

std::vector<Combination> chooseStandardValues(const Network& network, std::span<const double> exact,
                                              Series series, double impedanceIn,
                                              double impedanceOut, double loss,
                                              const ChoiceRule& rule,
                                              std::span<const int> equalParts) {
  const SearchSpace space = searchSpace(network, exact, series, impedanceIn, impedanceOut,
                                        rule.partsPerPosition, equalParts);
  const double targetReflection = reflectionGoal(rule.minReturnLoss);
  const std::size_t kept = static_cast<std::size_t>(rule.alternatives) + 1;

  std::vector<Combination> ranked;  // the best `kept` so far, in rank order
  ranked.reserve(kept + 1);
  std::vector<std::size_t> index(exact.size(), 0);  // per free choice, its candidate
  std::vector<double> values(exact.size());
  for (;;) {
    for (std::size_t c = 0; c < exact.size(); ++c) {
      const auto s = static_cast<std::size_t>(space.source[c]);
      values[c] = space.candidates[s][index[s]].value;
    }
    const PortFigures ports = measurePorts(network, values, impedanceIn, impedanceOut);
    Combination candidate{{},
                          ports.loss(),
                          reflectionCoefficient(ports.inputImpedance, impedanceIn),
                          reflectionCoefficient(ports.outputImpedance, impedanceOut),
                          0,
                          0};
    candidate.lossError = std::fabs(candidate.loss - loss);
    candidate.score = std::max(candidate.lossError / rule.lossTolerance,
                               candidate.worseReflection() / targetReflection);
    if (ranked.size() < kept || ranksBefore(candidate, ranked.back())) {
      candidate.values.reserve(exact.size());
      for (std::size_t c = 0; c < exact.size(); ++c) {
        const auto s = static_cast<std::size_t>(space.source[c]);
        candidate.values.push_back(space.candidates[s][index[s]]);
      }
      ranked.insert(std::upper_bound(ranked.begin(), ranked.end(), candidate, ranksBefore),
                    std::move(candidate));
      if (ranked.size() > kept) ranked.pop_back();
    }
    // The next combination of the free choices' candidates, the first choice fastest.
    std::size_t c = 0;
    for (; c < exact.size(); ++c) {
      if (space.source[c] != static_cast<int>(c)) continue;
      if (++index[c] < space.candidates[c].size()) break;
      index[c] = 0;
    }
    if (c == exact.size()) break;
  }
  return ranked;
}

}  // namespace pads
