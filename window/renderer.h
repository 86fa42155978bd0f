// SPDX-License-Identifier: MIT
#pragma once
// The picture of the screen model: 640 x 350 palette indices, drawn cell by cell. Colours come
// only at the end, through the palette, so that a new palette entry 0 recolours every
// background pixel at once.

#include <array>
#include <cstdint>

#include "console/screen_state.h"
#include "window/font.h"

namespace window {

inline constexpr int kPictureWidth = console::kColumns * kGlyphWidth;  // 640
inline constexpr int kPictureHeight = console::kRows * kGlyphHeight;   // 350

// Palette indices 0-15, row by row from the top left.
using Picture = std::array<std::uint8_t, kPictureWidth * kPictureHeight>;

// Each cell's glyph pixels take the cell's colour, its other pixels the cell's background
// (index 0, or 15 under the line editor's inverted cursor).
void renderPicture(const console::ScreenState& screen, const Font& font, Picture& picture);

// A colour as one 32-bit pixel: 0xFFRRGGBB.
constexpr std::uint32_t argb(console::Rgb colour) {
  return 0xFF000000u | std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 |
         colour.blue;
}

using PaletteColours = std::array<std::uint32_t, 16>;
PaletteColours paletteColours(const console::Palette& palette);

// The picture as 0xFFRRGGBB pixels through the palette.
void colourPicture(const Picture& picture, const PaletteColours& colours, std::uint32_t* pixels);

}  // namespace window
