// SPDX-License-Identifier: MIT
#pragma once
// A step attenuator at radio frequencies: each section's scattering matrix at each swept
// frequency, its parts with their package's parasitics, the settings cascaded from them with
// each switched-out section an ideal through line; the worst flatness and match over every
// setting and frequency.

#include "pads/frequency_response.h"
#include "pads/packages.h"
#include "pads/step_bank.h"

namespace pads {

StepFrequencyFigures bankFrequencyFigures(const StepDesign& design, const Parasitics& parasitics,
                                          const FrequencySweep& sweep);

}  // namespace pads
