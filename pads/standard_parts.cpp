// SPDX-License-Identifier: MIT
#include "pads/standard_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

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

// The series as one increasing list of values that reaches four decades and more on either
// side of a value: the shared ladder, or for a value beyond it one made around it.
class Ladder {
 public:
  Ladder(Series series, double around) : values_(seriesLadder(series)) {
    constexpr double kReach = 1e5;
    if (around / kReach > values_.front() && around * kReach < values_.back()) return;
    own_.push_back(neighbours(series, around / kReach).below);
    while (own_.back() <= around * kReach) own_.push_back(nextAbove(series, own_.back()));
    values_ = own_;
  }

  double operator[](std::size_t i) const { return values_[i]; }

  // The index of the first value not below `value` (to within the series' tolerance).
  std::size_t firstNotBelow(double value) const {
    return static_cast<std::size_t>(
        std::lower_bound(values_.begin(), values_.end(), value * (1 - kInSeries)) -
        values_.begin());
  }
  bool isAt(std::size_t i, double value) const { return values_[i] <= value * (1 + kInSeries); }

  // As pads::neighbours.
  Neighbours neighboursOf(double value) const { return neighboursAt(firstNotBelow(value), value); }

  // The same for values that only fall: each search starts where the last one ended, a step
  // or two away.
  class FallingSearch {
   public:
    FallingSearch(const Ladder& ladder, double first)
        : ladder_(ladder), at_(ladder.firstNotBelow(first)) {}
    Neighbours neighboursOf(double value) {
      const double least = value * (1 - kInSeries);
      while (at_ > 0 && ladder_.values_[at_ - 1] >= least) --at_;
      return ladder_.neighboursAt(at_, value);
    }

   private:
    const Ladder& ladder_;
    std::size_t at_;
  };

 private:
  Neighbours neighboursAt(std::size_t i, double value) const {
    if (isAt(i, value)) return {values_[i], values_[i]};
    return {values_[i - 1], values_[i]};
  }

  static constexpr double kInSeries = 1e-9;
  std::span<const double> values_;
  std::vector<double> own_;
};

// The nearest two values below a value and above it, and one equal to it, each made the best
// way; kept as they come, without the list of every one.
class Nearest {
 public:
  explicit Nearest(double value) : value_(value) {}

  // Where a choice of this value goes, whatever it is made of: to the exact one, to a side,
  // or nowhere when it is past the farther of the two kept on its side and not the same as
  // that one either (most of those offered).
  enum class Place { Passed, Exact, Below, Above };
  Place placeOf(double value) const {
    if (sameValue(value, value_)) return Place::Exact;
    if (value < value_) {
      return beyond(below_, value) && value < below_.kept[1].value ? Place::Passed : Place::Below;
    }
    return beyond(above_, value) && value > above_.kept[1].value ? Place::Passed : Place::Above;
  }

  void add(const PartChoice& c) { addAt(placeOf(c.value), c); }

  // Whether placeOf would pass the value by, told by one comparison: it is below the farther of
  // the two kept below, or above the farther above, by more than four times the share within
  // which values are the same (which leaves room for the roundings of that share), so that it
  // is the same as neither that one nor the value itself. Most pairs offered are.
  bool clearlyPassed(double value) const { return value < passedBelow_ || value > passedAbove_; }

  // The same for a choice whose place is known.
  void addAt(Place place, const PartChoice& c) {
    switch (place) {
      case Place::Passed:
        return;
      case Place::Exact:
        if (!exact_ || betterMade(c, *exact_)) exact_ = c;
        return;
      case Place::Below:
        offer(below_, c, [](double a, double b) { return a > b; });
        if (below_.count == 2) passedBelow_ = below_.kept[1].value * (1 - kClearlyApart);
        return;
      case Place::Above:
        offer(above_, c, [](double a, double b) { return a < b; });
        if (above_.count == 2) passedAbove_ = above_.kept[1].value * (1 + kClearlyApart);
        return;
    }
  }

  // In increasing order.
  CandidateList candidates() const {
    CandidateList result;
    for (std::size_t i = below_.count; i-- > 0;) result.choices[result.count++] = below_.kept[i];
    if (exact_) result.choices[result.count++] = *exact_;
    for (std::size_t i = 0; i < above_.count; ++i) result.choices[result.count++] = above_.kept[i];
    return result;
  }

 private:
  // Nearest first, at most two; kept in place, since a position is offered some hundred.
  struct Side {
    std::array<PartChoice, 2> kept{};  // the first `count` of them
    std::size_t count = 0;
  };

  // Whether a side holds its two and `value` is not the farther one's: a value past that one
  // is then nearer than neither, and no better way to make either (most of those offered).
  static bool beyond(const Side& side, double value) {
    return side.count == 2 && !sameValue(side.kept[1].value, value);
  }

  template <class Nearer>
  static void offer(Side& side, const PartChoice& c, Nearer nearer) {
    for (std::size_t k = 0; k < side.count; ++k) {
      PartChoice& kept = side.kept[k];
      if (!sameValue(kept.value, c.value)) continue;
      if (betterMade(c, kept)) kept = c;
      return;
    }
    std::size_t at = 0;
    while (at < side.count && !nearer(c.value, side.kept[at].value)) ++at;
    if (at >= 2) return;
    if (at == 0) side.kept[1] = side.kept[0];
    side.kept[at] = c;
    side.count = std::min<std::size_t>(side.count + 1, 2);
  }

  static constexpr double kClearlyApart = 4 * kSameValue;

  double value_;
  std::optional<PartChoice> exact_;
  Side below_, above_;
  // Values below and above these are passed by (see clearlyPassed); none until a side holds two.
  double passedBelow_ = -std::numeric_limits<double>::infinity();
  double passedAbove_ = std::numeric_limits<double>::infinity();
};

// The two series values below `value` and the two above, and `value` itself when it is one.
void addSingles(Nearest& to, const Ladder& ladder, double value) {
  const std::size_t i = ladder.firstNotBelow(value);
  const bool inSeries = ladder.isAt(i, value);
  to.add(singlePart(ladder[i - 2]));
  to.add(singlePart(ladder[i - 1]));
  if (inSeries) to.add(singlePart(ladder[i]));
  const std::size_t above = inSeries ? i + 1 : i;
  to.add(singlePart(ladder[above]));
  to.add(singlePart(ladder[above + 1]));
}

// The pair of a and b in series and in parallel, offered; its value is placed first, and one
// that Nearest would pass by is never made.
void offerSeries(Nearest& to, double a, double b) {
  const double value = seriesValue(a, b);
  if (to.clearlyPassed(value)) return;
  const Nearest::Place place = to.placeOf(value);
  if (place == Nearest::Place::Passed) return;
  to.addAt(place, {value, Connection::Series, {std::max(a, b), std::min(a, b)}});
}
void offerParallel(Nearest& to, double a, double b) {
  const double value = parallelValue(a, b);
  if (to.clearlyPassed(value)) return;
  const Nearest::Place place = to.placeOf(value);
  if (place == Nearest::Place::Passed) return;
  to.addAt(place, {value, Connection::Parallel, {std::min(a, b), std::max(a, b)}});
}

// Every pair near `x`: for each larger part a of a series pair (x/2 <= a < x), the neighbours
// of the x - a it lacks; for each smaller part a of a parallel pair (x < a <= 2x), the
// neighbours of the resistance that brings a down to x.
void addPairs(Nearest& to, const Ladder& ladder, double x) {
  // As a rises, x - a falls.
  std::size_t i = ladder.firstNotBelow(x / 2);
  Ladder::FallingSearch lacking(ladder, x - ladder[i]);
  for (; ladder[i] < x; ++i) {
    const double a = ladder[i];
    const Neighbours b = lacking.neighboursOf(x - a);
    offerSeries(to, a, b.below);
    offerSeries(to, a, b.above);
  }
  i = ladder.firstNotBelow(x);
  if (ladder.isAt(i, x)) ++i;
  // As a rises, so does 1/x - 1/a, and the resistance that makes it falls.
  Ladder::FallingSearch bringing(ladder, 1 / (1 / x - 1 / ladder[i]));
  for (; ladder[i] <= 2 * x; ++i) {
    const double a = ladder[i];
    const Neighbours b = bringing.neighboursOf(1 / (1 / x - 1 / a));
    offerParallel(to, a, b.below);
    offerParallel(to, a, b.above);
  }
}

// `value` as its one candidate, a single part.
CandidateList alone(double value) {
  CandidateList list;
  list.choices[list.count++] = singlePart(value);
  return list;
}

}  // namespace

double seriesValue(double a, double b) {
  return a + b;
}

double parallelValue(double a, double b) {
  return a * b / (a + b);
}

PartChoice makeEqualParts(double part, Connection connection, int count) {
  const double value = connection == Connection::Series ? part * count : part / count;
  return {value, connection, {part, part}, count};
}

std::array<double, 2> powerShares(const PartChoice& choice) {
  if (choice.equalParts > 0) return {1.0 / choice.equalParts, 1.0 / choice.equalParts};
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
  if (choice.equalParts > 0) return choice.value * factors[0];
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
  const CandidateList list = nearestCandidates(series, exact, partsPerPosition);
  return {list.choices.begin(), list.choices.begin() + static_cast<std::ptrdiff_t>(list.count)};
}

CandidateList nearestCandidates(Series series, double exact, int partsPerPosition) {
  if (exact == 0 || std::isinf(exact)) return alone(exact);
  const Ladder ladder(series, exact);
  Nearest nearest(exact);
  addSingles(nearest, ladder, exact);
  if (partsPerPosition >= 2) {
    const Neighbours n = ladder.neighboursOf(exact);
    for (const double single : {n.below, n.above}) {
      if (std::fabs(single - exact) <= kSinglePartIsEnough * exact) return alone(single);
    }
    addPairs(nearest, ladder, exact);
  }
  return nearest.candidates();
}

CandidateList nearestEqualPartCandidates(Series series, double exact, int count) {
  if (exact == 0 || std::isinf(exact)) return alone(exact);
  Nearest nearest(exact);
  // Nearest keeps the first of two ways to one value that are made as well: parallel first.
  const CandidateList inParallel = nearestCandidates(series, exact * count, 1);
  for (const PartChoice& c : inParallel.span()) {
    nearest.add(makeEqualParts(c.value, Connection::Parallel, count));
  }
  const CandidateList inSeries = nearestCandidates(series, exact / count, 1);
  for (const PartChoice& c : inSeries.span()) {
    nearest.add(makeEqualParts(c.value, Connection::Series, count));
  }
  return nearest.candidates();
}

}  // namespace pads
