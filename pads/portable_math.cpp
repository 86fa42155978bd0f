// SPDX-License-Identifier: MIT
#include "pads/portable_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "pads/exact_double.h"
#include "pads/wide.h"

namespace pads {

namespace {

// ln 2, ln 10 and log10 e to 106 bits, worked out in 60-digit decimal arithmetic.
constexpr Wide kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr Wide kLn10{0x1.26bb1bbb55516p+1, -0x1.f48ad494ea3e9p-53};
constexpr Wide kLog10E{0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};

// 1/1, 1/3, … 1/43, the coefficients of the series below, each worked out once.
const std::array<Wide, 22>& oddInverses() {
  static const std::array<Wide, 22> kInverses = [] {
    std::array<Wide, 22> inverses;
    for (int k = 0; k < 22; ++k) inverses[k] = Wide{1, 0} / static_cast<double>(2 * k + 1);
    return inverses;
  }();
  return kInverses;
}

// ln x for a finite x > 0. x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh s with
// s = (m - 1) / (m + 1), |s| <= 0.172, whose series s + s^3/3 + … reaches 2^-106 by s^43.
Wide wideLog(double x) {
  int exponent = 0;
  double m = binaryFraction(x, exponent);
  if (m < 0.70710678118654752) {
    m *= 2;
    --exponent;
  }
  const Wide s = Wide{m - 1, 0} / twoSum(m, 1);  // m - 1 is exact for m in [0.5, 2]
  const Wide s2 = s * s;
  const std::array<Wide, 22>& inverses = oddInverses();
  // The terms from s^22 on weigh less than 2^-55 of the sum: in doubles they are still good
  // to 2^-105 of it.
  double tail = inverses[21].hi;
  for (int k = 20; k >= 11; --k) tail = tail * s2.hi + inverses[k].hi;
  Wide sum = Wide{tail, 0};
  for (int k = 10; k >= 0; --k) sum = sum * s2 + inverses[k];
  return kLn2 * static_cast<double>(exponent) + s * sum * 2.0;
}

// e^x - 1 and the power of two k with e^x = 2^k (1 + result), for |x| below about 746.
// x = k ln 2 + r, |r| <= ln 2 / 2; e^(r / 256) - 1 from its series to 2^-106 (13 terms),
// then squared eight times as (1 + u)^2 - 1 = u (u + 2), which keeps a small result exact.
struct Scaled {
  Wide fraction;  // e^x / 2^k - 1
  int powerOfTwo;
};
// 1/0 (unused), 1/1, … 1/13, the coefficients of that series.
const std::array<Wide, 14>& wholeInverses() {
  static const std::array<Wide, 14> kInverses = [] {
    std::array<Wide, 14> inverses;
    for (int n = 1; n < 14; ++n) inverses[n] = Wide{1, 0} / static_cast<double>(n);
    return inverses;
  }();
  return kInverses;
}

Scaled wideExpMinusOne(Wide x) {
  const double k = roundHalfEven(x.hi / kLn2.hi);
  const Wide reduced = x - kLn2 * k;
  const Wide r = {reduced.hi / 256, reduced.lo / 256};  // exact
  const std::array<Wide, 14>& inverses = wholeInverses();
  Wide u = Wide{1, 0};
  for (int n = 13; n >= 2; --n) u = Wide{1, 0} + r * u * inverses[n];
  u = r * u;
  for (int i = 0; i < 8; ++i) u = u * (u + Wide{2, 0});
  return {u, static_cast<int>(k)};
}

// e^x = 2^k (1 + u) from its reduction.
double exponentialOf(const Scaled& e) {
  const Wide value = e.fraction + Wide{1, 0};  // in [0.7, 1.42]
  constexpr int kLeastExponent = -1074;        // the smallest subnormal is 2^-1074
  if (e.powerOfTwo <= -1022) {
    // Below 2^-1021 a result is a whole multiple of 2^-1074: it is rounded once, as that
    // multiple, rather than to 53 bits first and to the subnormal's fewer bits again.
    const double scale = twoToThe(e.powerOfTwo - kLeastExponent);
    const Wide units{value.hi * scale, value.lo * scale};  // exact: below 2^53, above 2^-2
    double whole = roundHalfEven(units.hi);                // to nearest, ties to even
    const double rest = units.hi - whole;                  // exact
    // |lo| is at most half an ulp of hi: it decides only a tie of hi alone.
    if (rest == 0.5 && units.lo > 0) whole += 1;
    if (rest == -0.5 && units.lo < 0) whole -= 1;
    return whole * twoToThe(kLeastExponent);  // exact: a whole multiple of 2^-1074
  }
  // Scaling by a power of two is exact here; it is done in two steps so that 2^k itself
  // never overflows.
  const int half = e.powerOfTwo / 2;
  return (value.hi + value.lo) * twoToThe(half) * twoToThe(e.powerOfTwo - half);
}

// e^x as a double, from x to 106 bits.
double wideExp(Wide x) {
  constexpr double kLargest = 709.782712893384;     // ln of the largest double
  constexpr double kSmallest = -745.1332191019412;  // ln of half the smallest subnormal
  if (std::isnan(x.hi)) return x.hi;
  if (x.hi > kLargest) return std::numeric_limits<double>::infinity();
  if (x.hi < kSmallest) return 0;
  return exponentialOf(wideExpMinusOne(x));
}

// e^x - 1 from the same reduction, for a finite x in [-40, 709.78].
double exponentialMinusOneOf(const Scaled& e) {
  if (e.powerOfTwo == 0) return e.fraction.hi + e.fraction.lo;
  // Past 2^1023 the 1 is far below the last bit (and 2^k itself would overflow).
  if (e.powerOfTwo > 1023) return exponentialOf(e);
  // 2^k (1 + u) - 1, the scaling exact (a product's error term would overflow past 2^996).
  const double scale = twoToThe(e.powerOfTwo);
  const Wide value = e.fraction + Wide{1, 0};
  const Wide result = Wide{value.hi * scale, value.lo * scale} - Wide{1, 0};
  return result.hi + result.lo;
}

}  // namespace

double naturalLog(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  const Wide result = wideLog(x);
  return result.hi + result.lo;
}

double decimalLog(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  const Wide result = wideLog(x) * kLog10E;
  return result.hi + result.lo;
}

double exponential(double x) {
  return wideExp(Wide{x, 0});
}

double exponentialMinusOne(double x) {
  if (std::isnan(x) || x == 0) return x;    // -0 stays -0
  if (x < -40) return -1 + exponential(x);  // e^x is below half an ulp of 1
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  return exponentialMinusOneOf(wideExpMinusOne(Wide{x, 0}));
}

ExponentialPair exponentialAndMinusOne(double x) {
  if (std::isnan(x) || x == 0 || x < -40 || x > 709.782712893384) {
    return {exponential(x), exponentialMinusOne(x)};
  }
  const Scaled e = wideExpMinusOne(Wide{x, 0});
  return {exponentialOf(e), exponentialMinusOneOf(e)};
}

double powerOfTen(double x) {
  static constexpr std::array<double, 23> kExact = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (x >= 0 && x <= 22 && x == std::floor(x)) return kExact[static_cast<std::size_t>(x)];
  return wideExp(kLn10 * x);
}

double quickDecimalLog(double x) {
  // x = m 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh s, s = (m - 1) / (m + 1); with
  // |s| <= 0.172 the series' terms past s^21 weigh less than 2^-55 of the sum.
  constexpr double kLn2High = 0x1.62e42fefa39efp-1;
  constexpr double kLn2Low = 0x1.abc9e3b39803fp-56;
  constexpr double kLog10EHigh = 0x1.bcb7b1526e50ep-2;
  if (!(x > 0) || std::isinf(x)) return decimalLog(x);  // 0, below 0, NaN and infinity as there
  int exponent = 0;
  double m = binaryFraction(x, exponent);
  if (m < 0.70710678118654752) {
    m *= 2;
    --exponent;
  }
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double sum = 1.0 / 21;
  for (int k = 9; k >= 0; --k) sum = sum * s2 + 1.0 / (2 * k + 1);
  const double e = exponent;
  return (e * kLn2High + (e * kLn2Low + 2 * s * sum)) * kLog10EHigh;
}

DecimalLogBounds decimalLogBounds(double x) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (!(x > 0) || std::isinf(x)) return {-kInfinity, kInfinity};
  // x = m 2^e with m in [sqrt(1/2), sqrt(2)), ln m = 2 atanh s with s = (m - 1) / (m + 1), and
  // atanh s lies between s and s + s^3 / 3(1 - s^2), the sum of the series with each term's
  // 1 / (2k + 1) made 1/3; with |s| <= 0.1716, s^2 <= 0.02944 and 1 / 3(1 - s^2) <= 0.343455,
  // taken as 0.3435, which puts the two 0.0035 apart in ln m at most.
  // Far more than the few roundings of the sums below, whose terms are below 745.
  constexpr double kRoom = 1e-9;
  int exponent = 0;
  double m = binaryFraction(x, exponent);
  if (m < 0.70710678118654752) {
    m *= 2;
    --exponent;
  }
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  const double whole = exponent * kLn2.hi;
  const double one = (whole + 2 * s) * kLog10E.hi;
  const double other = (whole + 2 * (s + 0.3435 * s * s2)) * kLog10E.hi;
  return {std::min(one, other) - kRoom, std::max(one, other) + kRoom};
}

}  // namespace pads
