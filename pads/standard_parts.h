// SPDX-License-Identifier: MIT
#pragma once
// The standard parts that may stand for one exact resistance: one part of the series, or two
// of them in series or in parallel.

#include <array>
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

  int partCount() const { return connection == Connection::Single ? 1 : 2; }
};

// The resistance of two parts in series and in parallel.
double seriesValue(double a, double b);
double parallelValue(double a, double b);

// The share of a position's dissipation that each of its parts takes: a series pair shares it
// in proportion to resistance, a parallel pair in proportion to conductance. 240 Ω + 7.5 Ω
// share 1 W as 0.970 and 0.030 W; 270 Ω ∥ 3 kΩ as 0.917 and 0.083 W.
std::array<double, 2> powerShares(const PartChoice& choice);

// A one-part choice; a wire or an absent resistor is one too.
PartChoice singlePart(double value);

// The combination with `factors` applied to its parts: parts at the edges of their tolerance.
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

}  // namespace pads
