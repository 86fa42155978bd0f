// SPDX-License-Identifier: MIT
#pragma once
// The standard parts that may stand for one exact resistance: one part of the series, or two
// of them in series or in parallel.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "pads/series.h"

namespace pads {

enum class Connection { Single, Series, Parallel };

// One position's standard value and the parts that make it.
struct PartChoice {
  double value;  // ohms, as the parts combine; 0 is a wire and infinity no resistor at all
  Connection connection;
  // The part that sets the value first: the larger of a series pair (240 Ω + 7.5 Ω), the
  // smaller of a parallel one (270 Ω ∥ 3 kΩ). The second is 0 for a single part.
  std::array<double, 2> parts;
  // More than 0: that many equal parts of parts[0] (2 to 16), which share a power that one
  // part cannot take: 4 × 240 Ω in parallel make 60 Ω.
  int equalParts = 0;

  int partCount() const {
    if (equalParts > 0) return equalParts;
    return connection == Connection::Single ? 1 : 2;
  }
  // The parts that the tolerance corners vary on their own: equal parts count as one, since
  // all at one edge of their tolerance give the extremes of the value they make.
  int cornerPartCount() const { return equalParts > 0 ? 1 : partCount(); }
};

// The most equal parts that may share one position's power.
inline constexpr int kMostEqualParts = 16;

// `count` equal parts of `part` ohms in series or in parallel (count >= 2).
PartChoice makeEqualParts(double part, Connection connection, int count);

// The resistance of two parts in series and in parallel.
double seriesValue(double a, double b);
double parallelValue(double a, double b);

// The share of a position's dissipation that each of its parts takes: a series pair shares it
// in proportion to resistance, a parallel pair in proportion to conductance. 240 Ω + 7.5 Ω
// share 1 W as 0.970 and 0.030 W; 270 Ω ∥ 3 kΩ as 0.917 and 0.083 W. Each of N equal parts
// takes 1 / N.
std::array<double, 2> powerShares(const PartChoice& choice);

// A one-part choice; a wire or an absent resistor is one too.
PartChoice singlePart(double value);

// The combination with `factors` applied to its parts: parts at the edges of their tolerance.
// Equal parts all take the first factor.
double valueWithFactors(const PartChoice& choice, std::array<double, 2> factors);

// A one-part choice is preferred when a part of the series is this close to the exact value.
inline constexpr double kSinglePartIsEnough = 0.0005;

// The candidates for one exact value, in increasing order: the two nearest below it and the
// two nearest above, and the value itself when it can be made exactly. With one part a
// position these are values of the series; with two, a single part within kSinglePartIsEnough
// is the only candidate, and otherwise singles and pairs compete on their combined values,
// a single winning over a pair of the same value, and of two pairs of one value the one whose
// smaller part is the larger. A wire and an absent resistor are their own one candidate.
std::vector<PartChoice> partCandidates(Series series, double exact, int partsPerPosition);

// One position's candidates held in place, in increasing order: a search of many positions
// takes them without allocating.
struct CandidateList {
  static constexpr std::size_t kRoom = 5;  // two below, the exact one, two above
  std::array<PartChoice, kRoom> choices;
  std::size_t count = 0;

  std::span<const PartChoice> span() const { return {choices.data(), count}; }
};
// The candidates of partCandidates, held in place.
CandidateList nearestCandidates(Series series, double exact, int partsPerPosition);

// The candidates of `count` equal parts (2 to kMostEqualParts) for one exact value, held in
// place in increasing order: of the series' values near exact × count in parallel and near
// exact / count in series, the two nearest below the exact value and the two nearest above,
// and one that makes it exactly. Where both ways make one value, parallel is kept: its
// parts' inductances divide where series ones add. 61.1 Ω as two parts of E24: 2 × 110 Ω
// and 2 × 120 Ω in parallel (55 and 60 Ω) below it, 2 × 130 Ω in parallel and 2 × 33 Ω in
// series (65 and 66 Ω) above; 2 × 30 Ω in series make 60 Ω too, and the parallel pair stays.
CandidateList nearestEqualPartCandidates(Series series, double exact, int count);

}  // namespace pads
