// SPDX-License-Identifier: MIT
// The standard series against IEC 60063 and the choice of neighbours.

#include "pads/series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

using pads::Series;

std::vector<int> decadeOf(Series s) {
  const auto decade = pads::seriesDecade(s);
  return {decade.begin(), decade.end()};
}

std::vector<int> everyOther(const std::vector<int>& values) {
  std::vector<int> result;
  for (std::size_t i = 0; i < values.size(); i += 2) result.push_back(values[i]);
  return result;
}

TEST(Series, SizesAndNesting) {
  EXPECT_EQ(decadeOf(Series::E6).size(), 6u);
  EXPECT_EQ(decadeOf(Series::E12).size(), 12u);
  EXPECT_EQ(decadeOf(Series::E24).size(), 24u);
  EXPECT_EQ(decadeOf(Series::E48).size(), 48u);
  EXPECT_EQ(decadeOf(Series::E96).size(), 96u);
  EXPECT_EQ(decadeOf(Series::E192).size(), 192u);
  // Each series is every other value of the next finer one.
  EXPECT_EQ(decadeOf(Series::E6), everyOther(decadeOf(Series::E12)));
  EXPECT_EQ(decadeOf(Series::E12), everyOther(decadeOf(Series::E24)));
  EXPECT_EQ(decadeOf(Series::E48), everyOther(decadeOf(Series::E96)));
  EXPECT_EQ(decadeOf(Series::E96), everyOther(decadeOf(Series::E192)));
  for (Series s : {Series::E24, Series::E192}) {
    const std::vector<int> d = decadeOf(s);
    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    EXPECT_EQ(d.front(), pads::seriesDecadeStart(s));
  }
}

// The standard's values are 10^(i/n) rounded to two or three figures, except where the
// standard lists another value: E24's 2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7 and 8.2 and E192's
// 9.20. Exactly these differ from the rounded powers.
TEST(Series, DifferFromTheRoundedPowersOnlyAtTheListedValues) {
  struct Case {
    Series series;
    int n, scale;
    std::set<int> listed;
  };
  for (const Case& c :
       {Case{Series::E24, 24, 10, {27, 30, 33, 36, 39, 43, 47, 82}}, Case{Series::E48, 48, 100, {}},
        Case{Series::E96, 96, 100, {}}, Case{Series::E192, 192, 100, {920}}}) {
    SCOPED_TRACE(std::string(pads::seriesName(c.series)));
    std::set<int> differing;
    const std::vector<int> d = decadeOf(c.series);
    for (int i = 0; i < c.n; ++i) {
      const int rounded = static_cast<int>(std::lround(std::pow(10.0, double(i) / c.n) * c.scale));
      if (rounded != d[i]) differing.insert(d[i]);
    }
    EXPECT_EQ(differing, c.listed);
  }
  // And a few values read off the standard's tables.
  const std::vector<int> e24 = decadeOf(Series::E24);
  EXPECT_EQ(std::vector<int>(e24.begin() + 10, e24.begin() + 17),
            (std::vector<int>{27, 30, 33, 36, 39, 43, 47}));
  EXPECT_EQ(e24.back(), 91);
  const std::vector<int> e192 = decadeOf(Series::E192);
  EXPECT_EQ(std::vector<int>(e192.end() - 4, e192.end()), (std::vector<int>{953, 965, 976, 988}));
  EXPECT_EQ(e192[185], 920);
}

TEST(Series, Names) {
  EXPECT_EQ(pads::seriesFromName("E96"), Series::E96);
  EXPECT_EQ(pads::seriesFromName("e6"), Series::E6);
  EXPECT_EQ(pads::seriesFromName("E10"), std::nullopt);
  EXPECT_EQ(pads::seriesFromName("E1920"), std::nullopt);
  EXPECT_EQ(pads::seriesName(Series::E192), "E192");
}

TEST(Neighbours, AcrossDecadesAndOnTheSeries) {
  struct Case {
    Series series;
    double value, below, above;
  };
  for (const Case& c : {
           Case{Series::E24, 9.5, 9.1, 10},  // across the decade boundary
           Case{Series::E24, 0.0095, 0.0091, 0.01},
           Case{Series::E24, 10.5, 10, 11},
           Case{Series::E24, 47, 47, 47},  // on the series: both the same
           Case{Series::E24, 47.0000000001, 47, 47},
           Case{Series::E24, 4.5, 4.3, 4.7},     // irregular values of E24
           Case{Series::E24, 1000, 1000, 1000},  // a power of ten
           Case{Series::E6, 70, 68, 100},
           Case{Series::E96, 98000, 97600, 100000},
           Case{Series::E192, 9.19, 9.09, 9.20},  // the exception of E192
           Case{Series::E192, 9.95, 9.88, 10.0},
           Case{Series::E192, 0.25, 0.249, 0.252},
       }) {
    SCOPED_TRACE(std::string(pads::seriesName(c.series)) + " " + std::to_string(c.value));
    const pads::Neighbours n = pads::neighbours(c.series, c.value);
    EXPECT_DOUBLE_EQ(n.below, c.below);
    EXPECT_DOUBLE_EQ(n.above, c.above);
  }
}

// Stepping up the series never stands still, also at a power of ten far down, where the
// decade's first value can be a double a hair below it.
TEST(Series, StepsAboveStrictly) {
  struct Case {
    Series series;
    double value, above;
  };
  for (const Case& c : {Case{Series::E24, 47, 51}, Case{Series::E24, 48, 51},
                        Case{Series::E24, 9.9999999999999998e-17, 1.1e-16},
                        Case{Series::E6, 1e-14, 1.5e-14}, Case{Series::E96, 1e20, 1.02e20}}) {
    SCOPED_TRACE(std::string(pads::seriesName(c.series)) + " " + std::to_string(c.value));
    EXPECT_DOUBLE_EQ(pads::nextAbove(c.series, c.value), c.above);
  }
}

// Every value of a ladder is the double nearest its decimal, as the C library reads "47e-3",
// and the very double neighbours() gives for it; from 1e-12 ohms to 1e18 in increasing order.
TEST(Series, EveryLadderValueIsItsDecimalRoundedOnce) {
  for (const Series series :
       {Series::E6, Series::E12, Series::E24, Series::E48, Series::E96, Series::E192}) {
    SCOPED_TRACE(std::string(pads::seriesName(series)));
    const std::span<const double> ladder = pads::seriesLadder(series);
    const std::vector<int> decade = decadeOf(series);
    const int figuresAfterFirst = decade.front() == 10 ? 1 : 2;
    ASSERT_EQ(ladder.size(), 30 * decade.size() + 1);
    std::size_t at = 0;
    for (int d = -12; d <= 18; ++d) {
      for (const int digits : decade) {
        if (at == ladder.size()) break;
        const std::string decimal =
            std::to_string(digits) + "e" + std::to_string(d - figuresAfterFirst);
        EXPECT_EQ(ladder[at], std::strtod(decimal.c_str(), nullptr)) << decimal;
        if (at % 7 == 0) {
          const pads::Neighbours n = pads::neighbours(series, ladder[at]);
          EXPECT_EQ(n.below, ladder[at]) << decimal;
          EXPECT_EQ(n.above, ladder[at]) << decimal;
        }
        if (at > 0) {
          EXPECT_LT(ladder[at - 1], ladder[at]);
        }
        ++at;
      }
    }
    EXPECT_EQ(ladder.front(), 1e-12);
    EXPECT_EQ(ladder.back(), 1e18);
  }
}

}  // namespace
