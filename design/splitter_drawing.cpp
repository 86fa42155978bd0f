// SPDX-License-Identifier: MIT
#include "design/splitter_drawing.h"

namespace design {

namespace {

// The ways drawn in full; more show the first two and the last.
constexpr int kMostDrawn = 4;

// One output's two rows: its arm from the star point, `corner` being where it leaves the
// vertical line, and below it the arm's name behind `below`.
std::string outputRows(const char* corner, int output, const char* below) {
  return std::string(19, ' ') + corner + "────███────o output " + std::to_string(output) + "\n" +
         std::string(19, ' ') + below + "    R" + std::to_string(output + 1);
}

}  // namespace

std::string splitterDrawing(int ways) {
  std::string rows =
      "                   ┌────███────o output 1\n"
      "   o────███────────┤    R2\n"
      "  input  R1        ";
  // The second output's arm leaves the line on the input's row below R1's name.
  rows += "├────███────o output 2\n";
  rows += std::string(19, ' ') + "│    R3\n";
  for (int output = 3; output < ways; ++output) {
    if (ways > kMostDrawn) {
      rows += std::string(19, ' ') + "⋮\n";
      break;
    }
    rows += outputRows("├", output, "│") + "\n";
  }
  // The last output's name row has no line below the corner.
  rows += outputRows("└", ways, " ");
  return rows;
}

}  // namespace design
