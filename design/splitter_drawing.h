// SPDX-License-Identifier: MIT
#pragma once
// The schematic of a splitter of more than two ways, drawn as the two-way one is.

#include <string>

namespace design {

// Rows separated by '\n': the input arm R1 to the star point, then an arm to each output
// (R2 to output 1 and on); past four ways the first two, a row of dots and the last.
std::string splitterDrawing(int ways);

}  // namespace design
