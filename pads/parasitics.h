// SPDX-License-Identifier: MIT
#pragma once
// What a chip resistor is beside its resistance, at radio frequencies: a lumped model of each
// part as its resistance R in series with an inductance L, a capacitance C across both, and
// the capacitance of each of its two solder pads to ground.

namespace pads {

struct Parasitics {
  double seriesInductance = 0;     // H, in series with the resistance
  double parallelCapacitance = 0;  // F, across the part, its inductance included
  double padCapacitance = 0;       // F, from each of the part's two pads to ground
};

}  // namespace pads
