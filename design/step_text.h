// SPDX-License-Identifier: MIT
#pragma once
// A step attenuator for people: its sections, their resistors with parts, dissipations and
// ratings, the ten worst settings (or every one), and what the bank holds over all settings.

#include <ostream>
#include <string>

#include "pads/step_bank.h"

namespace design {

// "±(0.011 dB + 0.21 % of the setting)": each figure rounded up to two significant ones, so
// that the statement still holds.
std::string accuracyText(const pads::StatedAccuracy& stated);

// Which sections a setting switches in, section 1 first: setting 5 of four is "1.1.".
std::string sectionPattern(std::uint32_t setting, std::size_t sections);

void writeStepText(std::ostream& out, const pads::StepDesign& design, bool allSettings);

}  // namespace design
