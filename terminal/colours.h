// SPDX-License-Identifier: MIT
#pragma once
// The colours a terminal can show and how an EGA colour is asked of it: exact RGB where the
// terminal has 24-bit colour, else the nearest of xterm's 256, else one of the 16 ANSI colours.

#include <string>
#include <string_view>

#include "console/screen_state.h"

namespace terminal {

enum class ColourDepth { Direct, Indexed256, Ansi16 };

// From the environment's COLORTERM and TERM: 24-bit colour when COLORTERM says so or the
// terminal type is one known to have it, 256 colours for a *256color type, else 16. The Linux
// console gets its 16, whose palette is already the EGA one.
ColourDepth chooseColourDepth(std::string_view colorterm, std::string_view term);

// The nearest of xterm's colours 16-255 (the 6 x 6 x 6 cube and the grey ramp), whose values
// do not depend on the terminal's theme as 0-15 do.
int nearestXterm256(console::Rgb colour);

// The ANSI colour number 0-15 nearest to `colour` among the 16 PC colours, in ANSI order:
// PC blue (index 1) is ANSI 4, PC red (index 4) ANSI 1, PC brown (index 6) ANSI 3.
int nearestAnsi16(console::SixBitColour colour);

// The SGR parameters that select `colour` as the foreground or as the background:
// "38;2;0;0;170", "48;5;19", "44".
std::string colourParameters(console::SixBitColour colour, ColourDepth depth, bool background);

}  // namespace terminal
