// SPDX-License-Identifier: MIT
#pragma once
// The picture of the one display: an 80 x 25 grid of code-page-437 cells, the cursor,
// the text colour and the 16-entry palette. Plain state, shown by whatever Platform is plugged in.

#include <array>
#include <cstdint>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Rows 1-24 form the printing area; printing never writes row 25.
inline constexpr int kLastPrintingRow = 24;

// One character cell. Its glyph's set pixels take palette index `colour`, all other pixels
// palette index `background`. A cleared cell is a blank with both indices 0.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t colour = 0;      // 0-15
  std::uint8_t background = 0;  // 0-15; 0 except under the line editor's (inverted) cursor
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A colour of the EGA 64-colour encoding: bits 0, 1, 2 are blue, green, red at two thirds
// of full intensity, bits 3, 4, 5 the same at one third.
using SixBitColour = std::uint8_t;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 0x14 (brown) is red at two thirds and green at one third: (AA, 55, 00).
constexpr Rgb toRgb(SixBitColour value) {
  auto component = [value](int twoThirdsBit, int oneThirdBit) {
    return static_cast<std::uint8_t>(((value >> twoThirdsBit) & 1) * 0xAA +
                                     ((value >> oneThirdBit) & 1) * 0x55);
  };
  return Rgb{component(2, 5), component(1, 4), component(0, 3)};
}

using Palette = std::array<SixBitColour, 16>;
inline constexpr Palette kDefaultPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

struct ScreenState {
  int cursorRow = 1;     // 1-24 while printing (25 only by the cursor-movement codes)
  int cursorColumn = 1;  // 1-80; 0 while a line end is pending on row 24
  int textColour = 15;   // palette index of the set pixels of characters written next
  Palette palette = kDefaultPalette;
  SixBitColour borderColour = 0x00;
  std::array<Cell, kRows * kColumns> cells{};

  Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
  const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
  bool lineEndPending() const { return cursorColumn == 0; }
};

}  // namespace console
