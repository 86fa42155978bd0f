// SPDX-License-Identifier: MIT
#pragma once
// Designs for scripts and spreadsheets: JSON with a fixed shape, and CSV with the same fields.
// Base units (ohms, watts, dB), full double precision; null (an empty CSV field) where a
// figure does not apply: no series, no power, a resistor that is not there, a perfect match.

#include <ostream>
#include <vector>

#include "pads/pad_design.h"

namespace design {

// One object, or with `asArray` an array of them.
void writeJson(std::ostream& out, const std::vector<pads::PadDesign>& designs, bool asArray);

// A header row and one row a resistor and design.
void writeCsv(std::ostream& out, const std::vector<pads::PadDesign>& designs);

}  // namespace design
