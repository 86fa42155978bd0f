// SPDX-License-Identifier: MIT
#pragma once
// The accuracy of a step attenuator as a datasheet states it, ±(a dB + b % of the setting):
// the envelope above every setting's error that is lowest on average over the settings.

#include <span>

namespace pads {

struct StatedAccuracy {
  double offset;   // a, dB
  double percent;  // b, % of the setting's loss
  // The envelope at a setting of `loss` dB.
  double at(double loss) const { return offset + percent / 100 * loss; }
};

// The a >= 0 and b >= 0 whose envelope holds every |error| at its setting (dB, one a
// setting) with the least mean over the settings. Errors 0.1 at 0 dB and 0.3 at 20 dB give
// ±(0.1 dB + 1 %).
StatedAccuracy fitStatedAccuracy(std::span<const double> settings, std::span<const double> errors);

}  // namespace pads
