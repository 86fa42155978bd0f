// SPDX-License-Identifier: MIT
#include "terminal/colours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using terminal::ColourDepth;

TEST(Colours, DepthFromTheEnvironment) {
  struct Case {
    const char* colorterm;
    const char* term;
    ColourDepth depth;
  };
  const Case cases[] = {
      {"truecolor", "xterm-256color", ColourDepth::Direct},
      {"24bit", "screen", ColourDepth::Direct},
      {"", "xterm-kitty", ColourDepth::Direct},
      {"", "alacritty", ColourDepth::Direct},
      {"", "xterm-direct", ColourDepth::Direct},
      {"", "xterm-256color", ColourDepth::Indexed256},
      {"", "tmux-256color", ColourDepth::Indexed256},
      {"", "xterm", ColourDepth::Ansi16},
      {"", "linux", ColourDepth::Ansi16},
      {"", "", ColourDepth::Ansi16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal::chooseColourDepth(c.colorterm, c.term), c.depth)
        << c.colorterm << " / " << c.term;
  }
}

TEST(Colours, DirectColourIsTheExactEgaValue) {
  EXPECT_EQ(terminal::colourParameters(0x01, ColourDepth::Direct, true), "48;2;0;0;170");
  EXPECT_EQ(terminal::colourParameters(0x07, ColourDepth::Direct, false), "38;2;170;170;170");
  EXPECT_EQ(terminal::colourParameters(0x14, ColourDepth::Direct, false), "38;2;170;85;0");
  EXPECT_EQ(terminal::colourParameters(0x3F, ColourDepth::Direct, false), "38;2;255;255;255");
}

TEST(Colours, NearestOf256) {
  // Worked by hand from the cube levels 0, 95, 135, 175, 215, 255 and the greys 8 + 10 i.
  struct Case {
    console::SixBitColour colour;
    int index;
  };
  const Case cases[] = {
      {0x01, 19},   // (0, 0, 170): cube (0, 0, 175)
      {0x07, 248},  // (170, 170, 170): grey 168 beats cube 175
      {0x38, 240},  // (85, 85, 85): grey 88
      {0x14, 130},  // brown (170, 85, 0): cube (175, 95, 0)
      {0x39, 63},   // light blue (85, 85, 255): cube (95, 95, 255)
      {0x3F, 231},  // white
      {0x00, 16},   // black
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal::nearestXterm256(console::toRgb(c.colour)), c.index)
        << static_cast<int>(c.colour);
    // A colour change takes the index from a table of the 64 colours, made by the same search.
    EXPECT_EQ(terminal::colourParameters(c.colour, ColourDepth::Indexed256, false),
              "38;5;" + std::to_string(c.index))
        << static_cast<int>(c.colour);
  }
  EXPECT_EQ(terminal::colourParameters(0x01, ColourDepth::Indexed256, true), "48;5;19");
}

TEST(Colours, SixteenColoursInPcOrder) {
  struct Case {
    console::SixBitColour colour;
    bool background;
    const char* parameters;
  };
  const Case cases[] = {
      {0x01, true, "44"},   // PC blue is ANSI blue 4, not 1
      {0x04, false, "31"},  // PC red is ANSI 1
      {0x07, false, "37"},  // light grey
      {0x14, false, "33"},  // brown
      {0x03, false, "36"},  // cyan
      {0x38, false, "90"},  // dark grey
      {0x39, false, "94"},  // light blue
      {0x3F, true, "107"},  // white behind the line editor's cursor
      {0x06, false, "33"},  // (AA, AA, 00) is no PC colour: nearest is brown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal::colourParameters(c.colour, ColourDepth::Ansi16, c.background), c.parameters)
        << static_cast<int>(c.colour);
  }
}

}  // namespace
