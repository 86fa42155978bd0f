// SPDX-License-Identifier: MIT
#pragma once
// The standard resistor values of IEC 60063 and the neighbours of a value among them.

#include <optional>
#include <span>
#include <string_view>

namespace pads {

enum class Series { E6, E12, E24, E48, E96, E192 };

// The values of one decade as whole numbers: two digits for E6 to E24 (10 is 1.0), three for
// E48 to E192 (100 is 1.00).
std::span<const int> seriesDecade(Series series);

// 10 for the two-digit series, 100 for the three-digit ones: the decade's value that is 1.0.
int seriesDecadeStart(Series series);

std::string_view seriesName(Series series);                   // "E24"
std::optional<Series> seriesFromName(std::string_view name);  // "E24" or "e24"

// The largest value of the series not above `value` and the smallest not below it, across
// decades: 9.5 in E24 lies between 9.1 and 10. Both are the same value when `value` is in the
// series (to within a part in 10^9, so that 47.000000001 is 47).
struct Neighbours {
  double below;
  double above;
};
Neighbours neighbours(Series series, double value);

// Every value of the series from 10^-12 to 10^18 ohms in increasing order, each the very
// double that neighbours() gives: for stepping through the series without a logarithm a step.
std::span<const double> seriesLadder(Series series);

// The next value of the series strictly above `value`: 5.1 after 4.7 in E24, and after 4.8. A
// value within a part in 10^6 of one of the series counts as that one.
double nextAbove(Series series, double value);

}  // namespace pads
