// SPDX-License-Identifier: MIT
#pragma once
// A step attenuator for scripts and spreadsheets: JSON with every section and every setting
// and the summary, and CSV with one row a setting. Base units, full double precision; null
// (an empty CSV field) where a figure does not apply, an infinite return loss among them.

#include <ostream>

#include "pads/step_bank.h"

namespace design {

void writeStepJson(std::ostream& out, const pads::StepDesign& design);
void writeStepCsv(std::ostream& out, const pads::StepDesign& design);

}  // namespace design
