// SPDX-License-Identifier: MIT
#include "pads/formulas.h"

#include <algorithm>
#include <cmath>

#include "pads/portable_math.h"

namespace pads {

namespace {

struct ThreeResistors {
  double first, middle, last;
};

// The minimum-loss pad: the series resistor on the higher-impedance side, the shunt across the
// lower-impedance side.
struct LPad {
  double series, shunt;
};
LPad minimumLossPad(double impedanceIn, double impedanceOut) {
  const double high = std::max(impedanceIn, impedanceOut);
  const double low = std::min(impedanceIn, impedanceOut);
  const double series = std::sqrt(high * (high - low));
  return {series, high * low / series};
}

// The quantities of the T and PI formulas with k = Zin / Zout and a = sqrt(10^(dB/10) k), the
// input voltage over the output voltage. The interactive program's q1 = 2a / (a^2 - k) and
// q2 = (a^2 + k) / (a^2 - k) give
//   T:  R1 = Zin N1 / D,  R2 = 2a Zin / D,   R3 = Zout N3 / D,
//   PI: R4 = Zin D / N3,  R5 = Zout D / 2a,  R6 = Zout D / N1,
// with D = a^2 - k, N1 = a^2 - 2a + k and N3 = a^2 - 2ak + k. Each is taken here as a sum
// or product of terms that cannot cancel. The one that vanishes at the minimum loss (N1 when
// Zin < Zout, N3 otherwise) is (a - aMin)(a - k / aMin), aMin being a at the minimum, with
// a - aMin from the loss above the minimum; so at the minimum it is exactly 0, which makes a
// T arm a wire and a PI shunt open (1 / 0 is infinite), and just above it it keeps its digits.
struct Quantities {
  double a, d, n1, n3;
};
// 10^(x/20) = e^(g x)
double decibelsToExponent() {
  static const double g = naturalLog(10.0) / 20;
  return g;
}

Quantities quantities(double impedanceIn, double impedanceOut, double lossDb,
                      const LeastLoss& least) {
  const double g = decibelsToExponent();
  const double k = impedanceIn / impedanceOut;
  const double rootK = std::sqrt(k);
  double aboveMinimum = lossDb - least.decibels;
  if (std::fabs(aboveMinimum) <= kMinimumLossTolerance) aboveMinimum = 0;

  // aMin / sqrt(k) - 1
  const double minimumRise = least.rise;
  const double aMin = rootK * (1 + minimumRise);
  const ExponentialPair rise = exponentialAndMinusOne(g * aboveMinimum);
  const double a = aMin * rise.exponential;
  const double aLessMin = aMin * rise.minusOne;
  const double aLessRootK = aLessMin + rootK * minimumRise;
  const double d = aLessRootK * (a + rootK);
  // aMin - k / aMin = (aMin - sqrt(k)) (aMin + sqrt(k)) / aMin
  const double minGap = rootK * minimumRise * (aMin + rootK) / aMin;
  const double vanishing = aLessMin * (aLessMin + minGap);
  if (k <= 1) return {a, d, vanishing, (a - k) * (a - k) + k * (1 - k)};
  return {a, d, (a - 1) * (a - 1) + (k - 1), vanishing};
}

// R1 (series, input side), R2 (shunt), R3 (series, output side).
ThreeResistors tee(double impedanceIn, double impedanceOut, double lossDb, const LeastLoss& least) {
  const Quantities q = quantities(impedanceIn, impedanceOut, lossDb, least);
  return {impedanceIn * q.n1 / q.d, 2 * q.a * impedanceIn / q.d, impedanceOut * q.n3 / q.d};
}

// R4 (shunt, input side), R5 (series), R6 (shunt, output side).
ThreeResistors pi(double impedanceIn, double impedanceOut, double lossDb, const LeastLoss& least) {
  const Quantities q = quantities(impedanceIn, impedanceOut, lossDb, least);
  return {impedanceIn * q.d / q.n3, impedanceOut * q.d / (2 * q.a), impedanceOut * q.d / q.n1};
}

}  // namespace

double minimumLoss(double impedanceIn, double impedanceOut) {
  if (impedanceIn == impedanceOut) return 0;
  const double ratio = std::max(impedanceIn, impedanceOut) / std::min(impedanceIn, impedanceOut);
  return 20 * decimalLog(std::sqrt(ratio) + std::sqrt(ratio - 1));
}

LeastLoss leastLoss(double impedanceIn, double impedanceOut) {
  const double decibels = minimumLoss(impedanceIn, impedanceOut);
  return {decibels, exponentialMinusOne(decibelsToExponent() * decibels)};
}

double splitterLoss(int ways) {
  return 20 * decimalLog(static_cast<double>(ways));
}

std::vector<double> exactValues(NetworkKind kind, double impedanceIn, double impedanceOut,
                                double lossDb, int ways) {
  return exactValues(kind, impedanceIn, impedanceOut, lossDb, leastLoss(impedanceIn, impedanceOut),
                     ways);
}

std::vector<double> exactValues(NetworkKind kind, double impedanceIn, double impedanceOut,
                                double lossDb, const LeastLoss& least, int ways) {
  const ChoiceValues values =
      exactChoiceValues(kind, impedanceIn, impedanceOut, lossDb, least, ways);
  return {values.values.begin(), values.values.begin() + static_cast<std::ptrdiff_t>(values.count)};
}

ChoiceValues exactChoiceValues(NetworkKind kind, double impedanceIn, double impedanceOut,
                               double lossDb, const LeastLoss& least, int ways) {
  switch (kind) {
    case NetworkKind::Tee: {
      const ThreeResistors t = tee(impedanceIn, impedanceOut, lossDb, least);
      return {{t.first, t.middle, t.last}, 3};
    }
    case NetworkKind::Pi: {
      const ThreeResistors p = pi(impedanceIn, impedanceOut, lossDb, least);
      return {{p.first, p.middle, p.last}, 3};
    }
    case NetworkKind::BridgedTee: {
      const double z = impedanceIn;
      const double k = powerOfTen(lossDb / 20);
      return {{z, z, z * (k - 1), z / (k - 1)}, 4};
    }
    case NetworkKind::MinimumLoss: {
      const LPad l = minimumLossPad(impedanceIn, impedanceOut);
      return {{l.series, l.shunt}, 2};
    }
    case NetworkKind::BalancedTee: {
      // Each series arm of the T split into two halves, one in each leg.
      const ThreeResistors t = tee(impedanceIn, impedanceOut, lossDb, least);
      return {{t.first / 2, t.middle, t.last / 2}, 3};
    }
    case NetworkKind::BalancedPi: {
      const ThreeResistors p = pi(impedanceIn, impedanceOut, lossDb, least);
      return {{p.first, p.middle / 2, p.last}, 3};
    }
    case NetworkKind::Splitter: {
      const double arm = impedanceIn * (ways - 1) / (ways + 1);
      return {{arm, arm}, 2};
    }
  }
  return {};
}

}  // namespace pads
