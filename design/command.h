// SPDX-License-Identifier: MIT
#pragma once
// `attenuator design …`: standard-value pads from the command line.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "pads/pad_design.h"
#include "pads/power_sharing.h"

namespace design {

// The arguments after the program's name, starting with the word `design`. Prints the
// design(s) or the usage on `out` and returns 0, or prints one line starting with
// "attenuator: " on `err`, nothing on `out`, and returns 2.
int runDesign(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

// The same on standard output and standard error, for main.
int runDesign(int argc, char** argv);

// The text of --help.
std::string_view designUsage();

// The usage error of a design whose position needs more parts of its package than there may
// be: "--package 1206: R4 dissipates 4.091 W, more than 16 parts can share: each part may
// take 125.0 mW (its 250.0 mW rating at 25 °C over --derate 2); give a larger --package, or a
// lower --power or --derate".
std::string tooManyPartsMessage(const pads::DesignRequest& request, const pads::TooManyParts& e);

}  // namespace design
