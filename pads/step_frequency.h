// SPDX-License-Identifier: MIT
#pragma once
// A step attenuator at radio frequencies: each section's scattering matrix at each swept
// frequency, its parts with their package's parasitics, the settings cascaded from them with
// each switched-out section an ideal through line; the worst flatness and match over every
// setting and frequency.

#include <cstdint>

#include "pads/frequency_response.h"
#include "pads/packages.h"
#include "pads/step_bank.h"

namespace pads {

struct StepFrequencyFigures {
  // dB, the largest |loss(f) - loss at DC| of any setting at any swept frequency.
  double worstFlatness = 0;
  std::uint32_t worstFlatnessSetting = 0;
  double worstFlatnessFrequency = 0;  // Hz
  // dB, the lowest return loss of either port of any setting at any swept frequency.
  double worstReturnLoss = 0;
  std::uint32_t worstReturnLossSetting = 0;
  double worstReturnLossFrequency = 0;  // Hz
};

StepFrequencyFigures bankFrequencyFigures(const StepDesign& design, const Parasitics& parasitics,
                                          const FrequencySweep& sweep);

}  // namespace pads
