// SPDX-License-Identifier: MIT
#pragma once
// The 8 x 14 glyphs of the 256 code-page-437 characters, read at run time from the console
// fonts of the system (PSF1 or PSF2, gzip'd or not).

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace window {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

// One glyph: 14 rows from the top, one byte a row, bit 7 the leftmost pixel.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;
// The glyph of every byte value 0-255.
using Font = std::array<Glyph, 256>;

inline bool pixelSet(const Glyph& glyph, int x, int y) {
  return (glyph[y] >> (kGlyphWidth - 1 - x)) & 1;
}

// A font file that cannot be read or is not an 8 x 14 PSF font. `what()` is one line.
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An 8 x 14 console font as its file holds it: glyphs in file order and, when the file has a
// Unicode table, the glyph of each code point it lists.
struct PsfFont {
  std::vector<Glyph> glyphs;
  std::unordered_map<char32_t, std::size_t> glyphOf;
  // Each glyph's first character in the table, the one it was drawn for (0: none). The
  // others it lists are stand-ins: a font without double lines lists ═ under ─.
  std::vector<char32_t> drawnFor;
};

// Parses the bytes of a PSF1 or PSF2 file (already unpacked).
PsfFont parsePsf(std::span<const std::uint8_t> bytes);

struct CodePage437Font {
  Font glyphs{};
  // The bytes whose glyph came from the font taken by position, in ascending order.
  std::vector<std::uint8_t> takenByPosition;
};

// Every byte's glyph from `unicodeFont` through the code page 437 table, where that font has a
// glyph drawn for the byte's character. A byte whose character it lacks, has only a stand-in
// for (═ drawn as ─, ▲ as ↑), or has a blank glyph for, takes the glyph at its own position in
// `byPosition`, a font laid out like code page 437 there. Byte 0 is blank. A byte found in
// neither is an error.
CodePage437Font buildCodePage437Font(const PsfFont& unicodeFont, const PsfFont& byPosition);

// Where the system keeps its console fonts, and the two files the picture is drawn with.
inline constexpr const char* kConsoleFontFolder = "/usr/share/consolefonts";
inline constexpr const char* kUnicodeFontFile = "Uni2-VGA14.psf.gz";
inline constexpr const char* kUnicodeFontPackage = "console-setup-linux";
inline constexpr const char* kPositionFontFile = "cp865-8x14.psf.gz";
inline constexpr const char* kPositionFontPackage = "console-data";

// The picture's font from the two system fonts in `folder`. A missing file is a FontError
// that names the package to install.
Font loadSystemFont(const std::filesystem::path& folder = kConsoleFontFolder);

}  // namespace window
