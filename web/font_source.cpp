// SPDX-License-Identifier: MIT
// web_font_source FOLDER OUTPUT: writes the picture's font, read from the console fonts in
// FOLDER as the window reads them, as C++ source for the browser build.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "window/font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "use: web_font_source FOLDER OUTPUT\n";
    return 2;
  }
  window::Font font;
  try {
    font = window::loadSystemFont(argv[1]);
  } catch (const window::FontError& error) {
    std::cerr << "web_font_source: " << error.what() << '\n';
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Written by web_font_source from " << window::kUnicodeFontFile << " ("
      << window::kUnicodeFontPackage << ") and " << window::kPositionFontFile << " ("
      << window::kPositionFontPackage << ");\n"
      << "// the glyphs keep the licence of those fonts.\n"
      << "#include \"web/web_platform.h\"\n\n"
      << "namespace web {\n\nconst window::Font kBundledFont = {{\n";
  for (const window::Glyph& glyph : font) {
    out << "    {{";
    for (std::size_t row = 0; row < glyph.size(); ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%s0x%02X", row == 0 ? "" : ", ", glyph[row]);
      out << hex;
    }
    out << "}},\n";
  }
  out << "}};\n\n}  // namespace web\n";
  out.close();
  if (!out) {
    std::cerr << "web_font_source: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
