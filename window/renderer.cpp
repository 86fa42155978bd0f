// SPDX-License-Identifier: MIT
#include "window/renderer.h"

namespace window {

// Draws in two steps: renderPicture writes palette indices cell by cell, and colourPicture turns
// them into pixels through the table from paletteColours.
void renderPicture(const console::ScreenState& screen, const Font& font, Picture& picture) {
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const console::Cell& cell = screen.at(row, column);
      const Glyph& glyph = font[cell.code];
      // Rows and columns count from 1: row 2, column 3 starts at 1 * 14 * 640 + 2 * 8 = 8976.
      std::uint8_t* origin =
          picture.data() + (row - 1) * kGlyphHeight * kPictureWidth + (column - 1) * kGlyphWidth;
      for (int y = 0; y < kGlyphHeight; ++y) {
        std::uint8_t* line = origin + y * kPictureWidth;
        for (int x = 0; x < kGlyphWidth; ++x) {
          line[x] = pixelSet(glyph, x, y) ? cell.colour : cell.background;
        }
      }
    }
  }
}

PaletteColours paletteColours(const console::Palette& palette) {
  PaletteColours colours{};
  for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = argb(console::toRgb(palette[i]));
  return colours;
}

void colourPicture(const Picture& picture, const PaletteColours& colours, std::uint32_t* pixels) {
  // The mask keeps the index inside the 16 colours. `pixels` needs room for the whole picture,
  // without gaps between rows.
  for (std::size_t i = 0; i < picture.size(); ++i) pixels[i] = colours[picture[i] & 15];
}

}  // namespace window
