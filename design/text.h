// SPDX-License-Identifier: MIT
#pragma once
// Designs for people: the network drawn, a table of the resistors, and what the standard
// values give; or, for a table of losses, one row of values a loss, handbook style. Four
// significant figures with SI prefixes, within 80 columns.

#include <ostream>
#include <vector>

#include "pads/pad_design.h"

namespace design {

void writeText(std::ostream& out, const pads::PadDesign& design);

// The designs of one network and pair of impedances at a range of losses.
void writeTextTable(std::ostream& out, const std::vector<pads::PadDesign>& designs);

}  // namespace design
