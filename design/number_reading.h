// SPDX-License-Identifier: MIT
#pragma once
// Numbers read the way engineers write them: 50, 62.5 and 62,5; SI prefixes (4.7k, 2.2M,
// 250m, 10u, 10µ); resistor codes (4k7, 2R2, 1M5, R47); an optional unit (Ω, ohm, ohms, R, W,
// dB, %, H, F, °C, Hz), with or without a space; powers also in dBm and dBW (40dBm is 10 W).

#include <optional>
#include <string>
#include <string_view>

namespace design {

enum class Quantity {
  Resistance,   // ohms: prefixes, codes, Ω / ohm / ohms / R
  Power,        // watts: prefixes, W, dBm, dBW
  Loss,         // dB: a plain number, optionally with dB
  Percent,      // a plain number, optionally with %
  Factor,       // a plain number
  Inductance,   // henries: prefixes (0.4n, 400p), optionally with H
  Capacitance,  // farads: prefixes (0.05p, 50f), optionally with F
  Temperature,  // degrees Celsius: a plain number, optionally with °C or C
  Frequency,    // hertz: prefixes (1M, 2.4G, 100k), optionally with Hz
};

// The value in base units (ohms, watts, dB), or nothing when the text is not such a number
// or its comma could be read two ways (see commaReadings). The sign is read but not judged:
// "-3" is -3. A number that is not 0 but too small for a double ("1e-400") reads as the
// smallest double of its sign, so that it is judged below every limit and never taken for 0.
std::optional<double> readQuantity(std::string_view text, Quantity quantity);

// The two ways to write a number whose comma may separate thousands as well as decimals:
// one to three digits not starting with 0, the comma and exactly three digits. "1,000" is
// "1000" or "1.0", "-2,250k" is "-2250k" or "-2.25k"; "62,5", "0,125" and "1,0000" are not
// in doubt.
struct CommaReadings {
  std::string thousands;  // the comma taken as a thousands separator
  std::string decimal;    // the comma taken as a decimal comma
};
std::optional<CommaReadings> commaReadings(std::string_view text);

// Whether `word` is a unit that may follow a value of `quantity` as a word of its own
// ("3 dB"), in any case: Ω, ohm, ohms and R; W, dBm and dBW; dB; %; H; F; °C and C.
bool isUnitWord(std::string_view word, Quantity quantity);

// Whether `word` is an SI prefix run into a unit of `quantity` ("mW", "kΩ", "kohm"), which
// belongs to the value before it: "250 mW" is read as 250mW.
bool isPrefixedUnitWord(std::string_view word, Quantity quantity);

}  // namespace design
