// SPDX-License-Identifier: MIT
#pragma once
// The arguments of `attenuator design step`, read and judged: the bank to design and how to
// print it, or the one line that says what was wrong and what would be right.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/options.h"
#include "pads/step_bank.h"

namespace design {

struct StepOptions {
  bool help = false;  // --help: nothing else matters
  pads::StepRequest request;
  OutputFormat format = OutputFormat::Text;
  bool allSettings = false;  // --settings all: every setting in the text, not the ten worst
  // --setting K: the one setting of the SPICE netlist; none: every setting as .alter blocks.
  std::optional<std::uint32_t> setting;
};

// The arguments after the words `design step`. Throws UsageError.
StepOptions readStepOptions(std::span<const std::string_view> arguments);

// The usage of `attenuator design step`.
std::string_view stepUsage();

}  // namespace design
