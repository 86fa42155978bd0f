// SPDX-License-Identifier: MIT
#include "app/equations.h"

namespace app {

using numeric::Arithmetic;
using numeric::naturalLog;
using numeric::raisePower;
using numeric::Real;
using numeric::Single;
using numeric::squareRoot;

Single attenuationFromPowers(const CalculationInputs& in, Arithmetic& arithmetic) {
  // One formula: the logarithms and the quotient stay in extended precision.
  const Real ln10 = naturalLog(10);
  const Real powerRatio = in.powerIn / in.powerOut;
  const Real lnRatio = naturalLog(powerRatio);
  const Single attenuationDb = arithmetic.store((lnRatio / ln10) * 10);
  arithmetic.check(784);
  return attenuationDb;
}

void computeCommonQuantities(const CalculationInputs& in, CalculationResult& r,
                             Arithmetic& arithmetic) {
  r.impedanceRatio = arithmetic.store(in.impedanceIn / in.impedanceOut);
  arithmetic.check(1164);
  // 10^(dB/10) is the power ratio; 0.1 enters as the double nearest to it.
  r.voltageRatio =
      arithmetic.store(squareRoot(raisePower(10, in.attenuationDb * 0.1) * r.impedanceRatio));
  arithmetic.check(1197);
  r.doubledRatio = arithmetic.store(r.voltageRatio * 2);
  arithmetic.check(1214);
  r.ratioSum = arithmetic.store(r.voltageRatio * r.voltageRatio + r.impedanceRatio);
  arithmetic.check(1236);
  // Cannot fail for any entered values: a is a root and k >= 0 (a negative k has already
  // failed the root at 1197), so |a a - k| <= a a + k, which is s, and s passed 1236.
  r.ratioDifference = arithmetic.store(r.voltageRatio * r.voltageRatio - r.impedanceRatio);
  arithmetic.check(1258);
  r.crossFactor = arithmetic.store(r.doubledRatio / r.ratioDifference);
  arithmetic.check(1275);
  // Cannot fail for any entered values: a zero d has already stopped q1 at 1275. A non-zero
  // d is at least half the larger of a a and k when one is more than twice the other, else
  // at least 2^-49 of it (a a is exact in 48 bits, k has 24) or, when that is below the
  // single range, the least subnormal 2^-149; so |q2| = s / |d| stays below about 2^51.
  r.sumFactor = arithmetic.store(r.ratioSum / r.ratioDifference);
  arithmetic.check(1292);
  r.inputVoltage = arithmetic.store(squareRoot(in.impedanceIn * in.powerIn));
  arithmetic.check(1312);
  r.outputVoltage = arithmetic.store(r.inputVoltage / r.voltageRatio);
  arithmetic.check(1329);
  // vin and vout are both stored non-negative singles, so their difference always fits:
  // this store cannot fault and needs no check point.
  r.voltageDrop = arithmetic.store(r.inputVoltage - r.outputVoltage);
}

void computeTeeNetwork(const CalculationInputs& in, CalculationResult& r, Arithmetic& arithmetic) {
  r.shunt = arithmetic.store(r.crossFactor * in.impedanceIn);
  arithmetic.check(1428);
  r.seriesOut = arithmetic.store(r.sumFactor * in.impedanceOut - r.shunt);
  arithmetic.check(1450);
  r.seriesIn = arithmetic.store(r.sumFactor * in.impedanceIn - r.shunt);
  arithmetic.check(1472);
  // Both ports are matched, so the current into the pad is vin / impedanceIn and the current
  // into the load vout / impedanceOut; the shunt takes the difference. (Solving the mesh
  // with R1 as if it carried the load current gives dissipations that add up to more than
  // powerIn whenever the impedances differ.)
  // Neither impedance is 0 here (a zero impedanceOut stops at 1164, a zero impedanceIn makes
  // d = 0 and stops at 1275), so these divisions cannot fail. The currents can overflow, but
  // only for a subnormal impedance: vin / impedanceIn = sqrt(powerIn / impedanceIn), and
  // vout / impedanceOut is the root of the delivered power over impedanceOut.
  r.currentShunt =
      arithmetic.store(r.inputVoltage / in.impedanceIn - r.outputVoltage / in.impedanceOut);
  arithmetic.check(1507);
  r.currentOut = arithmetic.store(r.outputVoltage / in.impedanceOut);
  arithmetic.check(1542);
  r.currentIn = arithmetic.store(r.currentOut + r.currentShunt);
  arithmetic.check(1559);
  r.dissipationSeriesIn = arithmetic.store(r.seriesIn * (r.currentIn * r.currentIn));
  arithmetic.check(1584);
  r.dissipationShunt = arithmetic.store(r.shunt * (r.currentShunt * r.currentShunt));
  arithmetic.check(1609);
  r.dissipationSeriesOut = arithmetic.store(r.seriesOut * (r.currentOut * r.currentOut));
  arithmetic.check(1634);
}

void computePiResistances(const CalculationInputs& in, CalculationResult& r,
                          Arithmetic& arithmetic) {
  r.series = arithmetic.store(1 / ((1 / in.impedanceOut) * r.crossFactor));
  arithmetic.check(1881);
  r.shuntOut = arithmetic.store(1 / ((1 / in.impedanceOut) * r.sumFactor - 1 / r.series));
  arithmetic.check(1921);
  r.shuntIn = arithmetic.store(1 / ((1 / in.impedanceIn) * r.sumFactor - 1 / r.series));
  arithmetic.check(1961);
}

void computePiDissipations(CalculationResult& r, Arithmetic& arithmetic) {
  r.dissipationShuntIn = arithmetic.store(r.inputVoltage * r.inputVoltage / r.shuntIn);
  arithmetic.check(2037);
  // R5 is not 0 here: R6 and R4 have already divided by it. Only an overflow can stop W5.
  r.dissipationSeries = arithmetic.store(r.voltageDrop * r.voltageDrop / r.series);
  arithmetic.check(2059);
  r.dissipationShuntOut = arithmetic.store(r.outputVoltage * r.outputVoltage / r.shuntOut);
  arithmetic.check(2081);
}

}  // namespace app
