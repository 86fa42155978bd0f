// SPDX-License-Identifier: MIT
#pragma once
// Figures for people: four significant figures, trailing zeros dropped, with an SI prefix
// where a unit goes with them. 247.5 ohms is "247.5 Ω", 1873 "1.873 kΩ", 0.03162 W
// "31.62 mW", 50 "50 Ω".

#include <string>
#include <string_view>
#include <utility>

namespace design {

// The value with an SI prefix (p to T) before `unit`: "247.5 Ω", "0 W"; beyond them with a
// power of ten, "1.5e16 Ω".
std::string formatSi(double value, std::string_view unit);

// The value in plain decimals: "10.05", "1.045", "0.001234", "123400"; beyond 1e-9 to 1e15
// with a power of ten, "1e-300".
std::string formatFigure(double value);

// Two impedances in four figures with an SI prefix, or in full when four figures would show
// two different values alike: 50 and 50.000001 are "50 Ω" and "50.000001 Ω".
std::pair<std::string, std::string> formatSiApart(double first, double second,
                                                  std::string_view unit);

// The number of characters `text` takes on a terminal: UTF-8 sequences count as one.
std::size_t displayWidth(std::string_view text);

}  // namespace design
