// SPDX-License-Identifier: MIT
#pragma once
// The attenuator equations: the loss from two powers, the quantities both networks share,
// and the resistances and dissipations of a T or a PI pad between two impedances.
//
// Pure computation. Every quantity is stored in single precision and is followed by the
// check point of its program position, in the order below; the first failing formula stops
// the calculation there (what stopping means is the Arithmetic's handler). The results
// screen calls the slices between its printed rows, so the order is part of the behaviour.

#include "numeric/arithmetic.h"

namespace app {

// What one calculation is asked for; the dialogue keeps it between calculations.
struct CalculationInputs {
  numeric::Single powerIn;        // W into the attenuator; 0 means "not needed"
  numeric::Single powerOut;       // W to the load; asked only when powerIn is not 0
  numeric::Single impedanceIn;    // source side, ohms
  numeric::Single impedanceOut;   // load side, ohms
  numeric::Single attenuationDb;  // loss in dB; positive is a loss
};

struct CalculationResult {
  // Common to both networks.
  numeric::Single impedanceRatio;   // k = impedanceIn / impedanceOut
  numeric::Single voltageRatio;     // a = sqrt(10^(dB/10) * k), input over output voltage
  numeric::Single doubledRatio;     // b = 2a
  numeric::Single ratioSum;         // s = a^2 + k
  numeric::Single ratioDifference;  // d = a^2 - k; 0 makes the pad impossible
  numeric::Single crossFactor;      // q1 = b / d
  numeric::Single sumFactor;        // q2 = s / d
  numeric::Single inputVoltage;     // vin, volts across the input for powerIn
  numeric::Single outputVoltage;    // vout = vin / a
  numeric::Single voltageDrop;      // vdrop = vin - vout

  // T network: R1 in series at the input, R2 to ground, R3 in series at the output (ohms).
  numeric::Single seriesIn;   // R1
  numeric::Single shunt;      // R2
  numeric::Single seriesOut;  // R3
  // Amperes through R2, R3 and R1.
  numeric::Single currentShunt;  // i2
  numeric::Single currentOut;    // i3
  numeric::Single currentIn;     // i1
  // Watts in R1, R2, R3 (W1, W2, W3).
  numeric::Single dissipationSeriesIn;
  numeric::Single dissipationShunt;
  numeric::Single dissipationSeriesOut;

  // PI network: R4 to ground at the input, R5 in series, R6 to ground at the output (ohms).
  numeric::Single shuntIn;   // R4
  numeric::Single series;    // R5
  numeric::Single shuntOut;  // R6
  // Watts in R4, R5, R6 (W4, W5, W6).
  numeric::Single dissipationShuntIn;
  numeric::Single dissipationSeries;
  numeric::Single dissipationShuntOut;
};

// 10 log10(powerIn / powerOut), checked at 784. 1 W out of 100 W is 20 dB.
numeric::Single attenuationFromPowers(const CalculationInputs& in, numeric::Arithmetic& arithmetic);

// k, a, b, s, d, q1, q2, vin, vout, vdrop (checks 1164-1329).
void computeCommonQuantities(const CalculationInputs& in, CalculationResult& result,
                             numeric::Arithmetic& arithmetic);

// R2, R3, R1, the three currents and W1, W2, W3 (checks 1428-1634). Needs the common part.
void computeTeeNetwork(const CalculationInputs& in, CalculationResult& result,
                       numeric::Arithmetic& arithmetic);

// R5, R6, R4 (checks 1881, 1921, 1961). Needs the common part.
void computePiResistances(const CalculationInputs& in, CalculationResult& result,
                          numeric::Arithmetic& arithmetic);

// W4, W5, W6 (checks 2037, 2059, 2081). Needs the PI resistances.
void computePiDissipations(CalculationResult& result, numeric::Arithmetic& arithmetic);

}  // namespace app
