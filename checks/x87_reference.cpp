// SPDX-License-Identifier: MIT
#include "checks/x87_reference.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace checks {

namespace {

using numeric::ErrorNumber;
using Real = ReferenceReal;

// Works the same equations in the x87 long double, as the reference for the program's own
// arithmetic. A Real carries a value with the first fault met on the way to it, and the operators
// pass that fault on instead of stopping. Store rounds a Real to single and holds the fault until
// check throws it with a position. The outcome must keep the indices, positions and packing of
// runEquations, since the two are compared field by field. The bit conversions at the side serve
// the comparison of single operations.
std::optional<ErrorNumber> firstFault(const Real& a, const Real& b) {
  return a.fault ? a.fault : b.fault;
}

Real operator+(Real a, Real b) {
  return {a.value + b.value, firstFault(a, b)};
}
Real operator-(Real a, Real b) {
  return {a.value - b.value, firstFault(a, b)};
}
Real operator*(Real a, Real b) {
  return {a.value * b.value, firstFault(a, b)};
}
Real operator/(Real a, Real b) {
  return referenceDivide(a, b);
}
Real constant(long double value) {
  return {value, std::nullopt};
}

struct Stop {
  ErrorNumber error;
  int position;
};

// The store and the check point of the program.
class Store {
 public:
  // Rounds to single and never stops by itself, so the value reaches the outcome before check can
  // throw. The oldest fault wins: a division by zero inside x goes ahead of an overflow found
  // here. A NaN is stored as 0, and 1e39 as FLT_MAX with an overflow.
  float store(Real x) {
    if (x.fault && !pending_) pending_ = x.fault;
    if (std::isnan(x.value)) {
      if (!pending_) pending_ = ErrorNumber::InvalidArgument;
      return 0.0f;
    }
    const auto rounded = static_cast<float>(x.value);
    if (std::isinf(rounded)) {
      if (!pending_) pending_ = ErrorNumber::Overflow;
      return std::copysign(FLT_MAX, rounded);
    }
    return rounded;
  }
  void check(int position) {
    if (pending_) throw Stop{*pending_, position};
  }
  void clear() { pending_.reset(); }

 private:
  std::optional<ErrorNumber> pending_;
};

Real s(float value) {
  return constant(value);
}

}  // namespace

long double toLongDouble(numeric::Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  // The x87 layout on a little-endian machine: eight bytes of significand, then two with the sign
  // in the top bit and 15 bits of exponent. The remaining bytes are padding.
  const std::uint64_t significand = x.significand();
  const auto signAndExponent =
      static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biasedExponent());
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

numeric::Extended fromLongDouble(long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  return numeric::Extended::fromParts((signAndExponent & 0x8000) != 0, signAndExponent & 0x7FFF,
                                      significand);
}

Real referenceDivide(Real a, Real b) {
  const auto earlier = firstFault(a, b);
  // Tested before dividing, so 0 / 0 is also a division by zero rather than a NaN. An earlier
  // fault keeps its place.
  if (b.value == 0.0L) return {0.0L, earlier ? earlier : ErrorNumber::DivisionByZero};
  return {a.value / b.value, earlier};
}

Real referenceLog(Real x) {
  if (x.fault) return x;
  // Written as a negation so that a NaN is refused along with 0 and negative values.
  if (!(x.value > 0.0L)) return {0.0L, ErrorNumber::InvalidArgument};
  return constant(std::log(x.value));
}

Real referencePower(Real base, Real exponent) {
  if (base.fault || exponent.fault) return {0.0L, base.fault ? base.fault : exponent.fault};
  // Comes before the test of the base, so 0 or a negative base to the power 0 gives 1 and no
  // fault.
  if (exponent.value == 0.0L) return constant(1);
  if (!(base.value > 0.0L)) return {0.0L, ErrorNumber::InvalidArgument};
  const long double powerOfTwo = exponent.value * std::log2(base.value);
  // Tiny results count as overflow too, since the size of the binary exponent is what is tested.
  if (std::fabs(powerOfTwo) >= 2048.0L) return {0.0L, ErrorNumber::Overflow};
  return constant(std::pow(base.value, exponent.value));
}

Real referenceRoot(Real x) {
  if (x.fault) return x;
  if (x.value < 0.0L) return {0.0L, ErrorNumber::InvalidArgument};
  return constant(std::sqrt(x.value));
}

FormulaOutcome runReferenceEquations(const FormulaInputs& in) {
  FormulaOutcome outcome;
  auto& v = outcome.values;
  Store a;
  // 0.1 is the double, widened with its rounding error; 0.1L would change the last bits of the
  // results.
  const Real one = constant(1), two = constant(2), ten = constant(10), tenth = constant(0.1);
  float attenuationDb = in.attenuationDb;
  float k = 0, ratio = 0, b = 0, sum = 0, d = 0, q1 = 0, q2 = 0, vin = 0, vout = 0, vdrop = 0;
  try {
    if (in.powerIn != 0.0f) {
      const Real ln10 = referenceLog(ten);
      const Real lnRatio = referenceLog(s(in.powerIn) / s(in.powerOut));
      // A power ratio of 100 gives 4.605 / 2.303 * 10 = 20 dB.
      v[0] = attenuationDb = a.store((lnRatio / ln10) * ten);
      a.check(784);
    }
    const Real zin = s(in.impedanceIn), zout = s(in.impedanceOut);
    v[1] = k = a.store(zin / zout);
    a.check(1164);
    // At 20 dB with equal impedances, ratio is the root of 100, so 10; then b = 20, sum = 101, d =
    // 99, q1 = 0.2020 and q2 = 1.0202.
    v[2] = ratio = a.store(referenceRoot(referencePower(ten, s(attenuationDb) * tenth) * s(k)));
    a.check(1197);
    v[3] = b = a.store(s(ratio) * two);
    a.check(1214);
    v[4] = sum = a.store(s(ratio) * s(ratio) + s(k));
    a.check(1236);
    v[5] = d = a.store(s(ratio) * s(ratio) - s(k));
    a.check(1258);
    // At 0 dB with equal impedances d is 0, and the calculation stops here.
    v[6] = q1 = a.store(s(b) / s(d));
    a.check(1275);
    v[7] = q2 = a.store(s(sum) / s(d));
    a.check(1292);
    v[8] = vin = a.store(referenceRoot(zin * s(in.powerIn)));
    a.check(1312);
    v[9] = vout = a.store(s(vin) / s(ratio));
    a.check(1329);
    // No check follows this store; a fault in it would surface at 1428.
    v[10] = vdrop = a.store(s(vin) - s(vout));
    try {
      // Later lines read the rounded singles, not the wide results, so each value must pass
      // through store first.
      const float r2 = v[11] = a.store(s(q1) * zin);
      a.check(1428);
      const float r3 = v[12] = a.store(s(q2) * zout - s(r2));
      a.check(1450);
      const float r1 = v[13] = a.store(s(q2) * zin - s(r2));
      a.check(1472);
      const float i2 = v[14] = a.store(s(vin) / zin - s(vout) / zout);
      a.check(1507);
      const float i3 = v[15] = a.store(s(vout) / zout);
      a.check(1542);
      const float i1 = v[16] = a.store(s(i3) + s(i2));
      a.check(1559);
      v[17] = a.store(s(r1) * (s(i1) * s(i1)));
      a.check(1584);
      v[18] = a.store(s(r2) * (s(i2) * s(i2)));
      a.check(1609);
      v[19] = a.store(s(r3) * (s(i3) * s(i3)));
      a.check(1634);
    } catch (const Stop& stop) {
      outcome.error = static_cast<int>(stop.error);
      outcome.position = stop.position;
      // Without this the T network's fault would still be pending and stop the PI network at 1881.
      a.clear();
    }
    // The reciprocals are kept as written, since zout / q1 rounds differently. With 50 ohms at 20
    // dB this gives about 247.5, and r6 and r4 about 61.1.
    const float r5 = v[20] = a.store(one / ((one / zout) * s(q1)));
    a.check(1881);
    const float r6 = v[21] = a.store(one / ((one / zout) * s(q2) - one / s(r5)));
    a.check(1921);
    const float r4 = v[22] = a.store(one / ((one / zin) * s(q2) - one / s(r5)));
    a.check(1961);
    v[23] = a.store(s(vin) * s(vin) / s(r4));
    a.check(2037);
    v[24] = a.store(s(vdrop) * s(vdrop) / s(r5));
    a.check(2059);
    v[25] = a.store(s(vout) * s(vout) / s(r6));
    a.check(2081);
  } catch (const Stop& stop) {
    outcome.error = outcome.error * 100 + static_cast<int>(stop.error);
    outcome.position = outcome.position * 10000 + stop.position;
  }
  return outcome;
}

}  // namespace checks
