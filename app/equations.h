// SPDX-License-Identifier: MIT
#pragma once
// The attenuator equations: the loss from two powers, the quantities both networks share,
// and the resistances and dissipations of a T or a PI pad between two impedances.
//
// Pure computation. Every quantity is stored in single precision and is followed by the
// check point of its program position, in the order below; the first failing formula stops
// the calculation there (what stopping means is the Arithmetic's handler). The results
// screen calls the slices between its printed rows, so the order is part of the behaviour.

#include "console/arithmetic.h"

namespace app {

// What one calculation is asked for; the dialogue keeps it between calculations.
struct CalculationInputs {
  console::Single powerIn;        // W into the attenuator; 0 means "not needed"
  console::Single powerOut;       // W to the load; asked only when powerIn is not 0
  console::Single impedanceIn;    // source side, ohms
  console::Single impedanceOut;   // load side, ohms
  console::Single attenuationDb;  // loss in dB; positive is a loss
};

struct CalculationResult {
  // Common to both networks.
  console::Single impedanceRatio;   // k = impedanceIn / impedanceOut
  console::Single voltageRatio;     // a = sqrt(10^(dB/10) * k), input over output voltage
  console::Single doubledRatio;     // b = 2a
  console::Single ratioSum;         // s = a^2 + k
  console::Single ratioDifference;  // d = a^2 - k; 0 makes the pad impossible
  console::Single crossFactor;      // q1 = b / d
  console::Single sumFactor;        // q2 = s / d
  console::Single inputVoltage;     // vin, volts across the input for powerIn
  console::Single outputVoltage;    // vout = vin / a
  console::Single voltageDrop;      // vdrop = vin - vout

  // T network: R1 in series at the input, R2 to ground, R3 in series at the output (ohms).
  console::Single seriesIn;   // R1
  console::Single shunt;      // R2
  console::Single seriesOut;  // R3
  // Amperes through R2, R3 and R1.
  console::Single currentShunt;  // i2
  console::Single currentOut;    // i3
  console::Single currentIn;     // i1
  // Watts in R1, R2, R3 (W1, W2, W3).
  console::Single dissipationSeriesIn;
  console::Single dissipationShunt;
  console::Single dissipationSeriesOut;

  // PI network: R4 to ground at the input, R5 in series, R6 to ground at the output (ohms).
  console::Single shuntIn;   // R4
  console::Single series;    // R5
  console::Single shuntOut;  // R6
  // Watts in R4, R5, R6 (W4, W5, W6).
  console::Single dissipationShuntIn;
  console::Single dissipationSeries;
  console::Single dissipationShuntOut;
};

// 10 log10(powerIn / powerOut), checked at 784. 1 W out of 100 W is 20 dB.
console::Single attenuationFromPowers(const CalculationInputs& in, console::Arithmetic& arithmetic);

// k, a, b, s, d, q1, q2, vin, vout, vdrop (checks 1164-1329).
void computeCommonQuantities(const CalculationInputs& in, CalculationResult& result,
                             console::Arithmetic& arithmetic);

// R2, R3, R1, the three currents and W1, W2, W3 (checks 1428-1634). Needs the common part.
void computeTeeNetwork(const CalculationInputs& in, CalculationResult& result,
                       console::Arithmetic& arithmetic);

// R5, R6, R4 (checks 1881, 1921, 1961). Needs the common part.
void computePiResistances(const CalculationInputs& in, CalculationResult& result,
                          console::Arithmetic& arithmetic);

// W4, W5, W6 (checks 2037, 2059, 2081). Needs the PI resistances.
void computePiDissipations(CalculationResult& result, console::Arithmetic& arithmetic);

}  // namespace app
