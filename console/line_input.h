// SPDX-License-Identifier: MIT
#pragma once
// Numeric entry: the prompt, and the line editor with its inverted cursor cell.

#include <string>
#include <string_view>

#include "numeric/arithmetic.h"

namespace console {

struct Console;

inline constexpr std::size_t kEntryLineLimit = 255;

// Prints the prompt and "? ", edits a line, ends it, and gives the number it holds rounded
// to single precision. A number too large for single precision leaves error 6 pending (the
// caller's check point reports it); text that is not a number reads as 0.
numeric::Single inputNumber(Console& console, std::string_view prompt);

// Edits one entry line of 0-255 bytes until Enter.
std::string editLine(Console& console);

}  // namespace console
