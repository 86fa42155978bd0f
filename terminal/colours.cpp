// SPDX-License-Identifier: MIT
#include "terminal/colours.h"

#include <array>
#include <climits>
#include <cstdint>

namespace terminal {

using console::Rgb;

namespace {

// Squared, since the search only ranks distances and needs no root. With channels of 0-255 the sum
// is at most 3 * 255 * 255 = 195075, well within an int.
constexpr int squaredDistance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The size test must come first: for a shorter text the subtraction would wrap round and substr
// would throw.
bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Takes 16-255 only: a lower index makes `cube` negative and reads outside the levels. Index 19
// gives cube 3, so levels 0, 0, 3 and the colour (0, 0, 175); the grey ramp runs from 8 at 232 to
// 238 at 255.
constexpr Rgb xterm256(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return Rgb{grey, grey, grey};
  }
  const int cube = index - 16;
  return Rgb{static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
             static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
             static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

constexpr int nearestOfXterm256(Rgb colour) {
  int best = 16;
  int bestDistance = INT_MAX;
  // Starts past the 16 theme colours. On equal distances the strict comparison below keeps the
  // lower index, so a cube colour wins over a grey.
  for (int index = 16; index < 256; ++index) {
    const int distance = squaredDistance(colour, xterm256(index));
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// The nearest of xterm's colours to each of the 64 EGA colours, worked out by the compiler:
// a colour change asks for it, and the search through 240 colours would run at every one.
constexpr std::array<std::uint8_t, 64> kNearestXterm256 = [] {
  std::array<std::uint8_t, 64> nearest{};
  for (int colour = 0; colour < 64; ++colour) {
    nearest[colour] = static_cast<std::uint8_t>(
        nearestOfXterm256(console::toRgb(static_cast<console::SixBitColour>(colour))));
  }
  return nearest;
}();

}  // namespace

// The order decides: COLORTERM overrules TERM, even for "linux", and a "-direct" ending is tested
// before "256col", which may stand anywhere in the name. Two empty strings give Ansi16.
ColourDepth chooseColourDepth(std::string_view colorterm, std::string_view term) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::Direct;
  if (term == "linux") return ColourDepth::Ansi16;
  static constexpr std::array<std::string_view, 6> kDirectTerminals = {
      "xterm-kitty", "alacritty", "foot", "wezterm", "xterm-ghostty", "contour"};
  for (std::string_view known : kDirectTerminals) {
    if (term == known) return ColourDepth::Direct;
  }
  if (endsWith(term, "-direct")) return ColourDepth::Direct;
  if (term.find("256col") != std::string_view::npos) return ColourDepth::Indexed256;
  return ColourDepth::Ansi16;
}

int nearestXterm256(Rgb colour) {
  return nearestOfXterm256(colour);
}

int nearestAnsi16(console::SixBitColour colour) {
  const Rgb rgb = console::toRgb(colour);
  int bestPc = 0;
  int bestDistance = INT_MAX;
  // Measured against the default palette; on a tie the lower PC index stays.
  for (int pc = 0; pc < 16; ++pc) {
    const int distance = squaredDistance(rgb, console::toRgb(console::kDefaultPalette[pc]));
    if (distance < bestDistance) {
      bestPc = pc;
      bestDistance = distance;
    }
  }
  // The PC counts blue, green, red from bit 0; ANSI counts red, green, blue.
  return (bestPc & 8) | ((bestPc & 1) << 2) | (bestPc & 2) | ((bestPc & 4) >> 2);
}

std::string colourParameters(console::SixBitColour colour, ColourDepth depth, bool background) {
  switch (depth) {
    case ColourDepth::Direct: {
      const Rgb rgb = console::toRgb(colour);
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(rgb.red) + ";" +
             std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
    }
    // The mask also keeps the index inside the 64 entries of the table.
    case ColourDepth::Indexed256:
      return std::string(background ? "48;5;" : "38;5;") +
             std::to_string(kNearestXterm256[colour & 0x3F]);  // six bits, as toRgb reads
    case ColourDepth::Ansi16:
      break;
  }
  // Colours 0-7 count from 30, bright ones from 90, backgrounds 10 higher: ANSI 4 as background is
  // 30 + 10 + 4 = 44, ANSI 9 as foreground 90 + 1 = 91.
  const int ansi = nearestAnsi16(colour);
  const int base = (ansi < 8 ? 30 : 90) + (background ? 10 : 0);
  return std::to_string(base + (ansi & 7));
}

}  // namespace terminal
