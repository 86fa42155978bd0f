// SPDX-License-Identifier: MIT
#include "pads/standard_parts.h"

#include <algorithm>
#include <cmath>

namespace pads {

namespace {

// Combined values within a part in 10^9 are one value.
constexpr double kSameValue = 1e-9;

bool sameValue(double a, double b) {
  return std::fabs(a - b) <= kSameValue * std::max(a, b);
}

double smallerPart(const PartChoice& c) {
  return c.connection == Connection::Single ? c.parts[0] : std::min(c.parts[0], c.parts[1]);
}

// Whether `a` is the better way than `b` to make the same value.
bool betterMade(const PartChoice& a, const PartChoice& b) {
  if (a.partCount() != b.partCount()) return a.partCount() < b.partCount();
  return smallerPart(a) > smallerPart(b);
}

PartChoice seriesPair(double a, double b) {
  return {seriesValue(a, b), Connection::Series, {std::max(a, b), std::min(a, b)}};
}

PartChoice parallelPair(double a, double b) {
  return {parallelValue(a, b), Connection::Parallel, {std::min(a, b), std::max(a, b)}};
}

// The two series values on either side of `value`, and `value` itself when it is one.
void addSingles(std::vector<PartChoice>& to, Series series, double value) {
  const Neighbours n = neighbours(series, value);
  const double below = nextBelow(series, value);
  const double above = nextAbove(series, value);
  to.push_back(singlePart(nextBelow(series, below)));
  to.push_back(singlePart(below));
  if (n.above == n.below) to.push_back(singlePart(n.above));
  to.push_back(singlePart(above));
  to.push_back(singlePart(nextAbove(series, above)));
}

// Every pair near `x`: for each larger part a of a series pair (x/2 <= a < x), the neighbours
// of the x - a it lacks; for each smaller part a of a parallel pair (x < a <= 2x), the
// neighbours of the resistance that brings a down to x.
void addPairs(std::vector<PartChoice>& to, Series series, double x) {
  for (double a = neighbours(series, x / 2).above; a < x; a = nextAbove(series, a)) {
    const Neighbours b = neighbours(series, x - a);
    to.push_back(seriesPair(a, b.below));
    to.push_back(seriesPair(a, b.above));
  }
  for (double a = nextAbove(series, x); a <= 2 * x; a = nextAbove(series, a)) {
    const Neighbours b = neighbours(series, 1 / (1 / x - 1 / a));
    to.push_back(parallelPair(a, b.below));
    to.push_back(parallelPair(a, b.above));
  }
}

}  // namespace

double seriesValue(double a, double b) {
  return a + b;
}

double parallelValue(double a, double b) {
  return a * b / (a + b);
}

std::array<double, 2> powerShares(const PartChoice& choice) {
  const double a = choice.parts[0];
  const double b = choice.parts[1];
  switch (choice.connection) {
    case Connection::Single:
      return {1, 0};
    case Connection::Series:
      return {a / (a + b), b / (a + b)};
    case Connection::Parallel:
      return {b / (a + b), a / (a + b)};
  }
  return {1, 0};
}

PartChoice singlePart(double value) {
  return {value, Connection::Single, {value, 0}};
}

double valueWithFactors(const PartChoice& choice, std::array<double, 2> factors) {
  const double a = choice.parts[0] * factors[0];
  const double b = choice.parts[1] * factors[1];
  switch (choice.connection) {
    case Connection::Single:
      return a;
    case Connection::Series:
      return seriesValue(a, b);
    case Connection::Parallel:
      return parallelValue(a, b);
  }
  return a;
}

std::vector<PartChoice> partCandidates(Series series, double exact, int partsPerPosition) {
  if (exact == 0 || std::isinf(exact)) return {singlePart(exact)};
  std::vector<PartChoice> all;
  addSingles(all, series, exact);
  if (partsPerPosition >= 2) {
    const Neighbours n = neighbours(series, exact);
    for (const double single : {n.below, n.above}) {
      if (std::fabs(single - exact) <= kSinglePartIsEnough * exact) return {singlePart(single)};
    }
    addPairs(all, series, exact);
  }
  // One candidate a value, made the best way.
  std::sort(all.begin(), all.end(),
            [](const PartChoice& a, const PartChoice& b) { return a.value < b.value; });
  std::vector<PartChoice> distinct;
  for (const PartChoice& c : all) {
    if (distinct.empty() || !sameValue(distinct.back().value, c.value)) {
      distinct.push_back(c);
    } else if (betterMade(c, distinct.back())) {
      distinct.back() = c;
    }
  }
  // The two below, the exact one, the two above.
  const auto firstNotBelow = std::find_if(
      distinct.begin(), distinct.end(),
      [exact](const PartChoice& c) { return c.value > exact || sameValue(c.value, exact); });
  auto from = firstNotBelow - std::min<std::ptrdiff_t>(2, firstNotBelow - distinct.begin());
  auto to = firstNotBelow;
  if (to != distinct.end() && sameValue(to->value, exact)) ++to;
  to += std::min<std::ptrdiff_t>(2, distinct.end() - to);
  return {from, to};
}

}  // namespace pads
