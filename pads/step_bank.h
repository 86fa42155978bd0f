// SPDX-License-Identifier: MIT
#pragma once
// A switched step attenuator: a bank of pads of one network between one impedance, each
// switched in or replaced by a through line, designed together and measured over every
// setting as the cascade of its sections as built.

#include <cstdint>
#include <optional>
#include <vector>

#include "pads/accuracy_fit.h"
#include "pads/frequency_response.h"
#include "pads/network.h"
#include "pads/packages.h"
#include "pads/pad_design.h"
#include "pads/series.h"
#include "pads/standard_choice.h"
#include "pads/two_port.h"

namespace pads {

// 2^12 settings at most.
inline constexpr int kMostSections = 12;

// A Monte Carlo of the parts' tolerance starts from this seed, so that a design gives the
// same figures every time.
inline constexpr std::uint64_t kToleranceSeed = 20240527;

struct StepRequest {
  NetworkKind network = NetworkKind::Pi;  // pi, t or bridged T
  double impedance = 50;                  // ohms, at both ends of every section
  // dB, each section's loss, in the order the signal meets them; at most kMostSections.
  std::vector<double> sections;
  std::optional<Series> series;            // none: exact values only
  ChoiceRule choice = {};                  // the single pad's rule, judged over the bank
  double derate = 2;                       // a rating is at least this many times the dissipation
  std::optional<double> power;             // W available at the input; none: no dissipations
  std::optional<double> tolerancePercent;  // none: no tolerance figures
  int trials = 2000;                       // a Monte Carlo's trials where the corners are too many
  // The chips the bank is built of: with a power, each part is rated by the package's power
  // at the ambient, with its margin and its film's temperature, instead of a rating sold.
  std::optional<Package> package = {};
  double ambient = kDefaultAmbient;  // °C
  // With a package: the sweep over which every setting's flatness and match are measured with
  // the chips' parasitics; none: no frequency figures.
  std::optional<FrequencySweep> frequency = {};
};

struct StepSection {
  double loss;                             // dB, as asked
  std::vector<ResistorFigures> resistors;  // in the network's order; powers at the full power
  TwoPort ports;                           // as built: the standard values, or the exact ones
};

// The bank over a frequency sweep, its parts with their package's parasitics.
struct StepFrequencyFigures {
  FrequencySweep sweep;
  // dB, the largest |loss(f) - loss at DC| of any setting at any swept frequency.
  double worstFlatness = 0;
  std::uint32_t worstFlatnessSetting = 0;
  double worstFlatnessFrequency = 0;  // Hz
  // dB, the lowest return loss of either port of any setting at any swept frequency.
  double worstReturnLoss = 0;
  std::uint32_t worstReturnLossSetting = 0;
  double worstReturnLossFrequency = 0;  // Hz
};

// One setting: bit k of `setting` is section k switched in.
struct StepSetting {
  std::uint32_t setting;
  double nominal;        // dB, the sum of the sections switched in
  double loss;           // dB, -20 log10 S21 of the cascade
  double returnLossIn;   // dB, infinite for a perfect match
  double returnLossOut;  // dB
  double error() const { return loss - nominal; }
};

// The bank over parts at the edges of their tolerance.
struct StepTolerance {
  double percent;
  bool everyCorner;                // every corner measured; otherwise a Monte Carlo
  std::int64_t cases;              // corners measured, or trials run
  std::uint64_t seed;              // the Monte Carlo's; 0 for corners
  double worstLossError;           // dB, the largest |error| of any setting in any case
  double worstReturnLoss;          // dB, the lowest of any port in any setting and case
  std::vector<double> worstError;  // dB, per setting the largest |error| of any case
};

struct StepDesign {
  StepRequest request;
  std::vector<StepSection> sections;  // in the bank's order
  std::vector<StepSetting> settings;  // every setting, in order of its number
  double worstLossError = 0;          // dB, the largest |error|
  std::uint32_t worstLossErrorSetting = 0;
  double rmsLossError = 0;     // dB, over every setting
  double worstReturnLoss = 0;  // dB, the lowest of either port
  std::uint32_t worstReturnLossSetting = 0;
  // dB, the largest |loss - all-through loss - nominal|: the error a user who zeroes the
  // instrument on the all-through setting sees.
  double worstRelativeError = 0;
  // The accuracy over every setting, with the tolerance's worst errors when there is one.
  StatedAccuracy accuracy = {0, 0};
  std::optional<StepTolerance> tolerance;
  // Over the sweep asked, with the package's parasitics; absent without both.
  std::optional<StepFrequencyFigures> frequency;
  // In a package, with a power: whether any part takes more than its derated power over the
  // derate factor.
  bool overloaded = false;
  // W, the largest dissipation of any resistor in any setting; absent without a power. Every
  // section takes the full power in the settings that switch out the sections before it, so
  // no order of the sections lowers it.
  std::optional<double> largestDissipation;
};

// The number of settings of n sections, 2^n.
inline std::uint32_t settingCount(std::size_t sections) {
  return std::uint32_t{1} << sections;
}

StepDesign designStepBank(const StepRequest& request);

// The sections of a binary bank: `count` of them from `step` dB up, each twice the one before.
std::vector<double> binarySections(int count, double step);

}  // namespace pads
