// SPDX-License-Identifier: MIT
#include "pads/series.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "pads/portable_math.h"

namespace pads {

namespace {

// As listed in IEC 60063, one decade each.
constexpr std::array<int, 6> kE6 = {10, 15, 22, 33, 47, 68};
constexpr std::array<int, 12> kE12 = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                      33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 48> kE48 = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                      178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                      316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                      562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr std::array<int, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};
constexpr std::array<int, 192> kE192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120, 121, 123,
    124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180, 182, 184, 187, 189,
    191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284, 287, 291,
    294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690,
    698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

constexpr double kInSeriesTolerance = 1e-9;
// Far beyond that tolerance and far below the gap between two neighbours (1.2 % in E192).
constexpr double kStep = 1e-6;

}  // namespace

std::span<const int> seriesDecade(Series series) {
  switch (series) {
    case Series::E6:
      return kE6;
    case Series::E12:
      return kE12;
    case Series::E24:
      return kE24;
    case Series::E48:
      return kE48;
    case Series::E96:
      return kE96;
    case Series::E192:
      return kE192;
  }
  return {};
}

int seriesDecadeStart(Series series) {
  return series <= Series::E24 ? 10 : 100;
}

std::string_view seriesName(Series series) {
  switch (series) {
    case Series::E6:
      return "E6";
    case Series::E12:
      return "E12";
    case Series::E24:
      return "E24";
    case Series::E48:
      return "E48";
    case Series::E96:
      return "E96";
    case Series::E192:
      return "E192";
  }
  return "";
}

std::optional<Series> seriesFromName(std::string_view name) {
  for (Series s : {Series::E6, Series::E12, Series::E24, Series::E48, Series::E96, Series::E192}) {
    const std::string_view known = seriesName(s);
    if (name.size() == known.size() && (name[0] == 'E' || name[0] == 'e') &&
        name.substr(1) == known.substr(1)) {
      return s;
    }
  }
  return std::nullopt;
}

namespace {

// The digits of the series in decade `d`, each rounded once: E24's 47 in decade 0 is the
// double nearest 4.7, digits times 10^(decade - 1).
class Decade {
 public:
  Decade(Series series, int d)
      : exponent_(d - (seriesDecadeStart(series) == 10 ? 1 : 2)),
        power_(powerOfTen(std::abs(exponent_))) {}
  double valueOf(int digits) const { return exponent_ >= 0 ? digits * power_ : digits / power_; }

 private:
  int exponent_;
  double power_;  // 10^|exponent|, exact
};

double valueOf(Series series, int digits, int d) {
  return Decade(series, d).valueOf(digits);
}

constexpr int kLadderFirstDecade = -12;
constexpr int kLadderLastDecade = 17;
constexpr std::size_t kLadderDecades = kLadderLastDecade - kLadderFirstDecade + 1;

// 10^0 to 10^22, which doubles hold exactly: the powers powerOfTen gives for them.
constexpr std::array<double, 23> kWholePowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Every value of a series from decade kLadderFirstDecade on and the first of the decade after
// the last, worked out by the compiler as valueOf works each out: one product or quotient of
// doubles, which IEEE arithmetic rounds alike in both.
template <std::size_t kDigits>
constexpr std::array<double, kLadderDecades * kDigits + 1> makeLadder(
    const std::array<int, kDigits>& decade, int digitsAfterFirst) {
  std::array<double, kLadderDecades * kDigits + 1> ladder{};
  std::size_t at = 0;
  const auto value = [digitsAfterFirst](int digits, int d) {
    const int exponent = d - digitsAfterFirst;
    const double power =
        kWholePowers[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
    return exponent >= 0 ? digits * power : digits / power;
  };
  for (int d = kLadderFirstDecade; d <= kLadderLastDecade; ++d) {
    for (const int digits : decade) ladder[at++] = value(digits, d);
  }
  ladder[at] = value(decade.front(), kLadderLastDecade + 1);
  return ladder;
}

constexpr auto kLadderE6 = makeLadder(kE6, 1);
constexpr auto kLadderE12 = makeLadder(kE12, 1);
constexpr auto kLadderE24 = makeLadder(kE24, 1);
constexpr auto kLadderE48 = makeLadder(kE48, 2);
constexpr auto kLadderE96 = makeLadder(kE96, 2);
constexpr auto kLadderE192 = makeLadder(kE192, 2);

}  // namespace

std::span<const double> seriesLadder(Series series) {
  switch (series) {
    case Series::E6:
      return kLadderE6;
    case Series::E12:
      return kLadderE12;
    case Series::E24:
      return kLadderE24;
    case Series::E48:
      return kLadderE48;
    case Series::E96:
      return kLadderE96;
    case Series::E192:
      return kLadderE192;
  }
  return {};
}

Neighbours neighbours(Series series, double value) {
  const std::span<const int> decade = seriesDecade(series);
  const int start = seriesDecadeStart(series);
  const auto valueOf = [series](int digits, int d) { return pads::valueOf(series, digits, d); };
  int d = static_cast<int>(std::floor(decimalLog(value)));
  // The value in the decade's digits, 47.3 for 4.73 in E24; log10 may land a hair off at a
  // power of ten.
  double digits = value / valueOf(1, d);
  if (digits < start) digits = value / valueOf(1, --d);
  if (digits >= 10 * start) digits = value / valueOf(1, ++d);
  const auto first =
      std::lower_bound(decade.begin(), decade.end(), digits * (1 - kInSeriesTolerance));
  if (first != decade.end() && *first <= digits * (1 + kInSeriesTolerance)) {
    const double inSeries = valueOf(*first, d);
    return {inSeries, inSeries};
  }
  // Across the decade boundaries: 9.5 lies between 9.1 and 10.
  const double above = first == decade.end() ? valueOf(start, d + 1) : valueOf(*first, d);
  const double below =
      first == decade.begin() ? valueOf(decade.back(), d - 1) : valueOf(*(first - 1), d);
  return {below, above};
}

double nextAbove(Series series, double value) {
  return neighbours(series, value * (1 + kStep)).above;
}

}  // namespace pads
