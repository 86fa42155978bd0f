// SPDX-License-Identifier: MIT
#pragma once
// Figures for people: four significant figures, with an SI prefix where a unit goes with them.
// A figure the program worked out keeps its zeros, so that it never reads rounder than it is:
// 10.003 dB is "10.00 dB", 1.0004 "1.000", 247.5 ohms "247.5 Ω", 0.03162 W "31.62 mW". A value
// that was given or is nominal (an impedance or a loss asked for, a standard part, a rating) is
// shown as it is, its trailing zeros dropped: "50 Ω", "4.7 kΩ", "10 dB".

#include <string>
#include <string_view>
#include <utility>

#include "pads/packages.h"

namespace design {

// A chip's parasitics in the units of its datasheet, ASCII: "0.4 nH in series, 0.05 pF across,
// 0.05 pF at each pad".
std::string parasiticsText(const pads::Parasitics& parasitics);

// A worked-out figure with an SI prefix (p to T) before `unit`: "247.5 Ω", "50.00 Ω", "0 W";
// beyond them with a power of ten, "1.500e16 Ω".
std::string formatSi(double value, std::string_view unit);

// A given or nominal value as formatSi lays it out, its trailing zeros dropped: "50 Ω",
// "1.5e16 Ω".
std::string formatSiGiven(double value, std::string_view unit);

// A worked-out figure in plain decimals: "10.05", "10.00", "1.000", "0.001234", "123400";
// beyond 1e-9 to 1e15 with a power of ten, "1.000e-300".
std::string formatFigure(double value);

// A given or nominal value as formatFigure lays it out, its trailing zeros dropped: "10", "3.5".
std::string formatGiven(double value);

// Two given impedances in four figures with an SI prefix, or in full when four figures would
// show two different values alike: 50 and 50.000001 are "50 Ω" and "50.000001 Ω".
std::pair<std::string, std::string> formatSiApart(double first, double second,
                                                  std::string_view unit);

// The number of characters `text` takes on a terminal: UTF-8 sequences count as one.
std::size_t displayWidth(std::string_view text);

}  // namespace design
