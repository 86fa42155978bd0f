// SPDX-License-Identifier: MIT
// The notes of `design --format spice` that a simulator's user needs before running it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/command.h"

namespace {

std::string netlist(std::vector<std::string_view> words) {
  words.insert(words.begin(), "design");
  words.insert(words.end(), {"--format", "spice"});
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(design::runDesign(words, out, err), 0) << err.str();
  return out.str();
}

// Between 1 µΩ and 1 TΩ the ports alone differ by 1e18, where ngspice finds the circuit
// singular; a 50 ohm pad's elements differ by a few times.
TEST(SpiceNotes, ConductancesThatDifferByMoreThan1e15AreNoted) {
  const std::string wide = netlist({"t", "--zin", "1u", "--zout", "1T", "--min-loss"});
  // Cut at the last ", " that keeps the comment within 80 columns.
  EXPECT_NE(wide.find("* Note: the conductances of these elements and ports differ by 1.000e18 "
                      "times,\n*     past 1e15: a simulator may find the circuit singular\n"),
            std::string::npos)
      << wide;
  EXPECT_EQ(netlist({"pi", "--loss", "20"}).find("Note:"), std::string::npos);
  EXPECT_EQ(netlist({"t", "--zin", "1m", "--zout", "1k", "--min-loss"}).find("Note:"),
            std::string::npos);
}

}  // namespace
