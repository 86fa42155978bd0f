// SPDX-License-Identifier: MIT
#pragma once
// The schematic of each network in box-drawing characters, one row a line, as `attenuator
// design` prints them. A symmetric network is drawn symmetric about its middle column.

namespace design {

inline constexpr char kTeeDrawing[] =
    "   o────███────┬────███────o\n"
    "        R1     │     R3\n"
    "               █R2\n"
    "               │\n"
    "               ┴";

inline constexpr char kPiDrawing[] =
    "   o────┬────████────┬────o\n"
    "        │     R5     │\n"
    "        █R4          █R6\n"
    "        │            │\n"
    "        ┴            ┴";

inline constexpr char kBridgedTeeDrawing[] =
    "        ┌─────███─────┐\n"
    "        │     R3      │\n"
    "   o────┴─███──┬──███─┴────o\n"
    "          R1   │    R2\n"
    "               █R4\n"
    "               │\n"
    "               ┴";

// The minimum-loss pad with its shunt across the input, and across the output.
inline constexpr char kLShuntInDrawing[] =
    "   o────┬────████────o\n"
    "        │     R1\n"
    "        █R2\n"
    "        │\n"
    "        ┴";
inline constexpr char kLShuntOutDrawing[] =
    "   o────████────┬────o\n"
    "         R1     │\n"
    "                █R2\n"
    "                │\n"
    "                ┴";

inline constexpr char kBalancedTeeDrawing[] =
    "   o────███────┬────███────o\n"
    "        R1a    │    R3a\n"
    "               █R2\n"
    "        R1b    │    R3b\n"
    "   o────███────┴────███────o";

inline constexpr char kBalancedPiDrawing[] =
    "   o────┬────████────┬────o\n"
    "        │    R5a     │\n"
    "        █R4          █R6\n"
    "        │    R5b     │\n"
    "   o────┴────████────┴────o";

inline constexpr char kSplitterDrawing[] =
    "                   ┌────███────o output 1\n"
    "   o────███────────┤    R2\n"
    "  input  R1        │\n"
    "                   └────███────o output 2\n"
    "                        R3";

}  // namespace design
