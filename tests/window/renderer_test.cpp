// SPDX-License-Identifier: MIT
// The picture drawn from the screen model, pixel by pixel against the font's bitmaps, and the
// palette applied only at the end.

#include "window/renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "window/font.h"

namespace {

using console::Cell;
using console::ScreenState;
using window::kGlyphHeight;
using window::kGlyphWidth;
using window::kPictureWidth;

// Loaded on the first call and shared by the tests after it. If loading throws, the static stays
// uninitialised, so the exception fails the calling test and the next call tries again.
const window::Font& font() {
  static const window::Font loaded = window::loadSystemFont();
  return loaded;
}

// The palette index of pixel (x, y) of the cell at row, column (1-based).
std::uint8_t pixel(const window::Picture& picture, int row, int column, int x, int y) {
  // Rows of pixels lie one after another, 640 to a row: the top left pixel of the cell at row 2,
  // column 3 is at (1 * 14 + 0) * 640 + 2 * 8 + 0 = 8976.
  return picture[((row - 1) * kGlyphHeight + y) * kPictureWidth + (column - 1) * kGlyphWidth + x];
}

struct CellCase {
  std::string name;
  int row, column;
  Cell cell;
  std::uint8_t glyphIndex, otherIndex;  // what a set pixel and an unset pixel must hold
};

// The cases at column 80 and row 25 check the index arithmetic at the edges: the last pixel of the
// last cell is 349 * 640 + 639 = 223999, the final element of the picture.
TEST(Renderer, EachCellIsItsGlyphInItsColourOnItsBackground) {
  const CellCase cases[] = {
      {"a letter in light grey", 3, 10, {'A', 7, 0}, 7, 0},
      {"a box-drawing character", 1, 1, {0xC9, 7, 0}, 7, 0},
      {"a character in white", 10, 40, {'E', 15, 0}, 15, 0},
      // The line editor's cursor over a light grey "5": every pixel becomes 15 minus its own.
      {"the cursor cell over a glyph", 4, 49, {'5', 15 - 7, 15 - 0}, 8, 15},
      {"the cursor cell over a blank", 4, 50, {' ', 15 - 7, 15 - 0}, 8, 15},
      {"the 80th column", 12, 80, {0xBC, 7, 0}, 7, 0},
      {"the 25th row", 25, 1, {'x', 14, 0}, 14, 0},
      {"the last cell", 25, 80, {0xDB, 2, 0}, 2, 0},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenState screen;
    screen.at(c.row, c.column) = c.cell;
    window::Picture picture;
    picture.fill(0xEE);  // every pixel must be drawn
    window::renderPicture(screen, font(), picture);
    const window::Glyph& glyph = font()[c.cell.code];
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // A failed assertion here ends the whole test at the first wrong pixel, instead of
        // reporting up to 112 for one cell.
        ASSERT_EQ(pixel(picture, c.row, c.column, x, y),
                  window::pixelSet(glyph, x, y) ? c.glyphIndex : c.otherIndex)
            << "pixel " << x << ", " << y;
      }
    }
    // Every other cell is a cleared one: all index 0.
    std::size_t set = 0;
    // The cell's own non-zero pixels are among those counted here, so equal totals leave none
    // outside it. A pixel that was not drawn would still hold 0xEE and count too.
    for (std::uint8_t index : picture) set += index != 0;
    std::size_t inCell = 0;
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) inCell += pixel(picture, c.row, c.column, x, y) != 0;
    }
    EXPECT_EQ(set, inCell) << "pixels outside the cell";
  }
}

TEST(Renderer, TheLeftHalfBlockFillsTheLeftFourColumnsOfItsCell) {
  ScreenState screen;
  screen.at(2, 2) = Cell{0xDD, 7, 0};  // ▌
  screen.at(2, 3) = Cell{0xDE, 4, 0};  // ▐
  window::Picture picture;
  window::renderPicture(screen, font(), picture);
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      EXPECT_EQ(pixel(picture, 2, 2, x, y), x < 4 ? 7 : 0) << "pixel " << x << ", " << y;
      EXPECT_EQ(pixel(picture, 2, 3, x, y), x < 4 ? 0 : 4) << "pixel " << x << ", " << y;
    }
  }
}

// Colour 7 on 0 would make any set pixel of glyph 0 show up as index 7.
TEST(Renderer, ByteZeroIsABlankCell) {
  ScreenState screen;
  screen.at(5, 5) = Cell{0, 7, 0};
  window::Picture picture;
  window::renderPicture(screen, font(), picture);
  for (std::uint8_t index : picture) ASSERT_EQ(index, 0);
}

TEST(Renderer, PaletteEntryZeroRecoloursTheWholeBackgroundAtOnce) {
  ScreenState screen;
  screen.at(1, 1) = Cell{0xDB, 7, 0};  // █: a cell of glyph pixels only
  screen.at(13, 40) = Cell{'P', 7, 0};
  window::Picture picture;
  // Drawn once, before either palette is applied: both colourings below read the same indices, so
  // a palette change needs no redrawing.
  window::renderPicture(screen, font(), picture);

  console::Palette palette = console::kDefaultPalette;
  std::vector<std::uint32_t> black(picture.size()), blue(picture.size());
  window::colourPicture(picture, window::paletteColours(palette), black.data());
  palette[0] = 1;  // what setColours(7, 1) does
  window::colourPicture(picture, window::paletteColours(palette), blue.data());

  std::size_t background = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == 0) {
      ++background;
      ASSERT_EQ(black[i], 0xFF000000u) << "pixel " << i;
      ASSERT_EQ(blue[i], 0xFF0000AAu) << "pixel " << i;
    } else {
      ASSERT_EQ(black[i], 0xFFAAAAAAu) << "pixel " << i;
      ASSERT_EQ(blue[i], 0xFFAAAAAAu) << "pixel " << i;
    }
  }
  // The two cells hold 2 * 8 * 14 = 224 of the 224000 pixels. The full block has no background
  // pixel but the P leaves some, so the count must exceed 223776; this also proves that the loop
  // above met index 0 at all.
  EXPECT_GT(background, picture.size() - 2u * kGlyphWidth * kGlyphHeight);
}

TEST(Renderer, TheSixteenColoursOfTheDefaultPalette) {
  // Alpha is in the top byte, then red, green and blue. Index 6 is AA5500, not the AAAA00 that
  // indices 2 and 4 would add up to.
  const std::uint32_t expected[16] = {
      0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
      0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
      0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
  };
  const window::PaletteColours colours = window::paletteColours(console::kDefaultPalette);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(colours[i], expected[i]) << "index " << i;
}

}  // namespace
