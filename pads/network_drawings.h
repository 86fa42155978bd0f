// SPDX-License-Identifier: MIT
#pragma once
// The PI that the interactive results screen draws, in box-drawing characters, one row a line.

namespace pads {

inline constexpr char kPiDrawing[] =
    "   o────┬────████────┬────o\n"
    "        │     R5     │\n"
    "        █R4          █R6\n"
    "        │            │\n"
    "        ┴            ┴";

}  // namespace pads
