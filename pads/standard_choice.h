// SPDX-License-Identifier: MIT
#pragma once
// The choice of standard values for a pad: of the combinations of each value's nearest
// standard candidates, the one that best meets both the asked loss and the asked match, as
// measured in the circuit.

#include <span>
#include <vector>

#include "pads/network.h"
#include "pads/series.h"
#include "pads/standard_parts.h"

namespace pads {

struct ChoiceRule {
  double lossTolerance = 0.3;  // dB: a loss this far off the asked one counts as much as...
  double minReturnLoss = 30;   // dB: ...a return loss this low at the worse port
  int partsPerPosition = 1;    // 1, or 2 for pairs in series or in parallel
  int alternatives = 0;        // how many runners-up to give beside the best
};

struct Combination {
  std::vector<PartChoice> values;  // one a choice of the network
  double loss;                     // dB, measured, -20 log10 |S21|
  double reflectionIn;             // |Γ| at the input with the outputs loaded
  double reflectionOut;            // |Γ| at the first output with the source at the input
  // max(|loss - asked| / lossTolerance, worse |Γ| / Γtarget), Γtarget = 10^(-minReturnLoss/20):
  // below 1 meets both goals.
  double score;
  double lossError;  // dB, |loss - asked|

  double worseReflection() const;
  std::vector<double> resistances() const;  // the combined values, one a choice
};

// Whether `a` ranks before `b`: the lower score; between equal scores the smaller loss
// error, then the better worse return loss.
bool ranksBefore(const Combination& a, const Combination& b);

// The best combination first, then up to rule.alternatives more in rank order. Every
// candidate of every value takes part (see partCandidates), except that between equal
// impedances mirror resistors take one value (R1 = R3 in a T). `exact` is one a choice.
// `equalParts`, one a choice where given, makes a choice of more than 1 that many equal parts
// (see nearestEqualPartCandidates), and mirrors of unequal counts free of each other.
std::vector<Combination> chooseStandardValues(const Network& network, std::span<const double> exact,
                                              Series series, double impedanceIn,
                                              double impedanceOut, double loss,
                                              const ChoiceRule& rule,
                                              std::span<const int> equalParts = {});
// The same with the reflection of the rule's return-loss goal given (see reflectionGoal), as a
// table works it out once for all its designs.
std::vector<Combination> chooseStandardValues(const Network& network, std::span<const double> exact,
                                              Series series, double impedanceIn,
                                              double impedanceOut, double loss,
                                              const ChoiceRule& rule, double targetReflection,
                                              std::span<const int> equalParts = {});

// Γtarget = 10^(-minReturnLoss / 20): 0.0316 for 30 dB.
double reflectionGoal(double minReturnLoss);

}  // namespace pads
