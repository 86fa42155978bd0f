// SPDX-License-Identifier: MIT
#pragma once
// A step attenuator for a circuit simulator: one subcircuit a section, and the bank
// STEP_BANK that cascades them through switches. Ports `in out ref`; ref is the return, a node
// of its own, which a bench joins to its ground.
//
// For one setting, a closed switch is a 0 V source and an open one is left out. For every
// setting, the first is the all-through setting and each other one an .alter block (for the
// simulators that read them; ngspice does not), the switches being resistors of 1 µΩ closed
// and 1 TΩ open, so that every block has the same elements.

#include <cstdint>
#include <optional>
#include <ostream>

#include "pads/step_bank.h"

namespace design {

void writeStepSpice(std::ostream& out, const pads::StepDesign& design,
                    std::optional<std::uint32_t> setting);

}  // namespace design
