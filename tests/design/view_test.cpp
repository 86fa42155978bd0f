// SPDX-License-Identifier: MIT
// A design's view: the cells that the text lays out and the page's table shows.

#include "design/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/options.h"

namespace {

using Cells = std::vector<std::string>;

design::DesignView viewOf(std::vector<std::string_view> arguments) {
  return design::designView(pads::designPad(design::readDesignPlan(arguments).request));
}

// The 20 dB PI of 75 || 330 and 240 + 7.5 ohms (worked out in the text's test): each column
// has its cell, a pair's row tells how it is made, and each part has its share and rating.
TEST(DesignView, ThePairsOfAPiCellByCell) {
  const design::DesignView view = viewOf({"pi", "--loss", "20", "--power", "10", "--parts", "2"});
  EXPECT_EQ(view.heading, "PI pad, 50 \xCE\xA9 to 50 \xCE\xA9, loss 20 dB, 10 W in");
  EXPECT_EQ(view.columns,
            (Cells{"Resistor", "Exact", "E24", "Dissipation", "with E24", "Rating 2\xC3\x97"}));
  ASSERT_GE(view.rows.size(), 4u);
  EXPECT_EQ(view.rows[0].kind, design::ViewRowKind::Resistor);
  EXPECT_EQ(view.rows[0].cells,
            (Cells{"R4", "61.11 \xCE\xA9", "61.11 \xCE\xA9", "8.182 W", "8.182 W", "20 W"}));
  EXPECT_EQ(view.rows[1].kind, design::ViewRowKind::MadeOf);
  EXPECT_EQ(view.rows[1].cells, (Cells{"", "= 75 \xCE\xA9 \xE2\x88\xA5 330 \xCE\xA9"}));
  EXPECT_EQ(view.rows[2].kind, design::ViewRowKind::Part);
  EXPECT_EQ(view.rows[2].cells, (Cells{"", "", "75 \xCE\xA9", "", "6.667 W", "20 W"}));
  EXPECT_EQ(view.rows[3].cells, (Cells{"", "", "330 \xCE\xA9", "", "1.515 W", "5 W"}));
  ASSERT_EQ(view.resistors.size(), 3u);
  EXPECT_EQ(view.resistors[1].name, "R5");
  EXPECT_EQ(view.resistors[1].label, "247.5 \xCE\xA9");
  // The pairs make the exact values: the loss asked, a perfect match, in four figures.
  EXPECT_EQ(view.standardLine,
            "With E24: loss 20.00 dB, return loss \xE2\x88\x9E/\xE2\x88\x9E dB, VSWR 1.000/1.000 "
            "(in/out)");
  EXPECT_EQ(view.toleranceLine, "");
  EXPECT_TRUE(view.alternatives.empty());
}

// Without a series or a power the table has the exact values alone; the runners-up come
// under their choice columns, the legs of a balanced arm sharing one.
TEST(DesignView, ColumnsFollowWhatWasAsked) {
  const design::DesignView exact = viewOf({"t", "--loss", "10", "--series", "none"});
  EXPECT_EQ(exact.columns, (Cells{"Resistor", "Exact"}));
  EXPECT_EQ(exact.rows.size(), 3u);
  EXPECT_EQ(exact.standardLine, "");
  const design::DesignView h = viewOf({"h", "--loss", "10", "--alternatives", "2"});
  ASSERT_EQ(h.alternatives.size(), 3u);
  EXPECT_EQ(h.alternatives[0],
            (Cells{"", "R1a,R1b", "R2", "R3a,R3b", "loss dB", "RL in dB", "RL out dB"}));
  EXPECT_EQ(h.alternatives[1][0], "1.");
  EXPECT_EQ(h.alternatives[2].size(), h.alternatives[0].size());
}

}  // namespace
