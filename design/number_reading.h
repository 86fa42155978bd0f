// SPDX-License-Identifier: MIT
#pragma once
// Numbers read the way engineers write them: 50, 62.5 and 62,5; SI prefixes (4.7k, 2.2M,
// 250m, 10u, 10µ); resistor codes (4k7, 2R2, 1M5, R47); an optional unit (Ω, ohm, ohms, R, W,
// dB), with or without a space; powers also in dBm and dBW (40dBm is 10 W).

#include <optional>
#include <string_view>

namespace design {

enum class Quantity {
  Resistance,  // ohms: prefixes, codes, Ω / ohm / ohms / R
  Power,       // watts: prefixes, W, dBm, dBW
  Loss,        // dB: a plain number, optionally with dB
  Factor,      // a plain number
};

// The value in base units (ohms, watts, dB), or nothing when the text is not such a number.
// The sign is read but not judged: "-3" is -3.
std::optional<double> readQuantity(std::string_view text, Quantity quantity);

}  // namespace design
