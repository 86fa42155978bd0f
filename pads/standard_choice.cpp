// SPDX-License-Identifier: MIT
#include "pads/standard_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/portable_math.h"
#include "pads/wires.h"

namespace pads {

namespace {

// Scores within this share of each other are equal, and the loss error decides.
constexpr double kEqualScore = 1e-12;
constexpr double kEqualLossError = 1e-12;  // dB

bool nearlyEqual(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Whether a score of at least `least` ranks after `score` whatever else it is: by `margins`
// times a margin a thousand times the one within which scores are equal. Two of them for a
// score known only to be at least `least`: the score itself then ranks after `score` too,
// whatever the roundings of either.
bool clearlyAbove(double least, double score, double margins = 1) {
  return least - score > margins * 1000 * kEqualScore * std::max(1.0, least);
}

// Room for the choices of any network: the bridged T's four are the most.
constexpr std::size_t kMostChoices = ChoiceValues::kRoom;

// Each choice's candidates, and for each choice the one whose candidate it takes: itself, or
// the first of its mirror pair.
struct SearchSpace {
  std::array<CandidateList, kMostChoices> candidates;  // the first of them, one a choice
  std::array<int, kMostChoices> source;
};

SearchSpace searchSpace(const Network& network, std::span<const double> exact, Series series,
                        double impedanceIn, double impedanceOut, int partsPerPosition,
                        std::span<const int> equalParts) {
  const auto countOf = [equalParts](std::size_t c) {
    return c < equalParts.size() ? equalParts[c] : 1;
  };
  SearchSpace space;
  for (std::size_t c = 0; c < exact.size(); ++c) space.source[c] = static_cast<int>(c);
  // Mirrors of unequal counts stay free of each other; a design gives a mirror pair the same
  // count, so that they stay equal.
  for (const Mirror m : mirrorsBetween(network.kind, impedanceIn, impedanceOut)) {
    if (countOf(m.first) == countOf(m.second)) space.source[m.second] = m.first;
  }
  for (std::size_t c = 0; c < exact.size(); ++c) {
    if (space.source[c] != static_cast<int>(c)) continue;
    space.candidates[c] = countOf(c) > 1 ? nearestEqualPartCandidates(series, exact[c], countOf(c))
                                         : nearestCandidates(series, exact[c], partsPerPosition);
  }
  return space;
}

}  // namespace

double reflectionGoal(double minReturnLoss) {
  return powerOfTen(-minReturnLoss / 20);
}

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
  return chooseStandardValues(network, exact, series, impedanceIn, impedanceOut, loss, rule,
                              reflectionGoal(rule.minReturnLoss), equalParts);
}

std::vector<Combination> chooseStandardValues(const Network& network, std::span<const double> exact,
                                              Series series, double impedanceIn,
                                              double impedanceOut, double loss,
                                              const ChoiceRule& rule, double targetReflection,
                                              std::span<const int> equalParts) {
  if (exact.size() > kMostChoices) throw std::length_error("more choices than a network has");
  const SearchSpace space = searchSpace(network, exact, series, impedanceIn, impedanceOut,
                                        rule.partsPerPosition, equalParts);
  const std::size_t kept = static_cast<std::size_t>(rule.alternatives) + 1;

  std::vector<Combination> ranked;  // the best `kept` so far, in rank order
  ranked.reserve(kept + 1);
  std::array<std::size_t, kMostChoices> index{};  // per free choice, its candidate
  std::array<double, kMostChoices> room;
  const std::span<double> values(room.data(), exact.size());
  std::vector<PartChoice> spare;  // the storage of the last combination dropped, for the next
  // The free choices in order, and the choices that take each one's candidate: itself and
  // its mirror.
  std::array<std::size_t, kMostChoices> free;
  std::size_t freeCount = 0;
  std::array<std::array<std::size_t, kMostChoices>, kMostChoices> takers;
  std::array<std::size_t, kMostChoices> takerCount{};
  for (std::size_t c = 0; c < exact.size(); ++c) {
    const auto s = static_cast<std::size_t>(space.source[c]);
    if (s == c) free[freeCount++] = c;
    takers[s][takerCount[s]++] = c;
  }
  // Gives the free choice's candidate to the values of the choices that take it.
  const auto give = [&](std::size_t f) {
    const double value = space.candidates[f].choices[index[f]].value;
    for (std::size_t k = 0; k < takerCount[f]; ++k) values[takers[f][k]] = value;
  };
  // The next combination of the free choices' candidates, the first choice fastest, with its
  // values given; false after the last.
  const auto advance = [&] {
    for (std::size_t i = 0; i < freeCount; ++i) {
      const std::size_t f = free[i];
      const bool more = ++index[f] < space.candidates[f].count;
      if (!more) index[f] = 0;
      give(f);
      if (more) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < freeCount; ++i) give(free[i]);
  // A wire and an absent resistor are their own one candidate: every combination has the
  // first one's.
  PortSolver solver(network, values, impedanceIn, impedanceOut);
  do {
    solver.load(values);
    // What the input alone scores, and then the loss with it, is the least the combination
    // scores. Clearly above the last one kept, it cannot be kept: its loss needs no logarithm
    // and its output no solve.
    const bool full = ranked.size() == kept;
    const double reflectionIn = reflectionCoefficient(solver.inputImpedance(), impedanceIn);
    if (full && clearlyAbove(reflectionIn / targetReflection, ranked.back().score)) continue;
    // The loss is -10 log10 of the power out; its bounds, 0.016 dB apart at most, mostly tell a
    // combination too far from the asked loss to be kept without the logarithm.
    if (full) {
      const DecimalLogBounds bounds = decimalLogBounds(solver.powerOut());
      const double lossError = std::max(-10 * bounds.high - loss, loss + 10 * bounds.low);
      if (lossError > 0 &&
          clearlyAbove(std::max(lossError / rule.lossTolerance, reflectionIn / targetReflection),
                       ranked.back().score, 2)) {
        continue;
      }
    }
    Combination candidate{{}, solver.loss(), reflectionIn, 0, 0, 0};
    candidate.lossError = std::fabs(candidate.loss - loss);
    const double least = std::max(candidate.lossError / rule.lossTolerance,
                                  candidate.reflectionIn / targetReflection);
    if (full && clearlyAbove(least, ranked.back().score)) continue;
    candidate.reflectionOut = reflectionCoefficient(solver.outputImpedance(), impedanceOut);
    candidate.score = std::max(least, candidate.reflectionOut / targetReflection);
    if (ranked.size() < kept || ranksBefore(candidate, ranked.back())) {
      candidate.values = std::exchange(spare, {});
      candidate.values.clear();
      candidate.values.reserve(exact.size());
      for (std::size_t c = 0; c < exact.size(); ++c) {
        const auto s = static_cast<std::size_t>(space.source[c]);
        candidate.values.push_back(space.candidates[s].choices[index[s]]);
      }
      ranked.insert(std::upper_bound(ranked.begin(), ranked.end(), candidate, ranksBefore),
                    std::move(candidate));
      if (ranked.size() > kept) {
        spare = std::move(ranked.back().values);
        ranked.pop_back();
      }
    }
  } while (advance());
  return ranked;
}

}  // namespace pads
