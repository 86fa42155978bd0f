// SPDX-License-Identifier: MIT
// Reading PSF fonts (PSF1 and PSF2, gzip'd or not) and the code-page-437 font built from the
// system's two console fonts.

#include "window/font.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "window/font_detail.h"

namespace {

using window::FontError;
using window::Glyph;
using window::PsfFont;
using Bytes = std::vector<std::uint8_t>;

// A glyph whose every row is `value`.
Glyph filled(std::uint8_t value) {
  Glyph glyph;
  glyph.fill(value);
  return glyph;
}

void append(Bytes& bytes, const Glyph& glyph) {
  bytes.insert(bytes.end(), glyph.begin(), glyph.end());
}
void append16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
void append32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// 256 glyphs, glyph i filled with i, and a Unicode table: glyph 1 is U+263A and, after a
// combining sequence, nothing more; glyph 2 is U+0041 and U+0391; the rest list nothing.
Bytes psf1WithTable() {
  Bytes bytes = {0x36, 0x04, 0x02, 14};
  for (int i = 0; i < 256; ++i) append(bytes, filled(static_cast<std::uint8_t>(i)));
  for (int i = 0; i < 256; ++i) {
    if (i == 1) {
      append16(bytes, 0x263A);
      append16(bytes, 0xFFFE);
      append16(bytes, 0x0041);  // part of a sequence: not a character of its own
      append16(bytes, 0x0301);
    } else if (i == 2) {
      append16(bytes, 0x0041);
      append16(bytes, 0x0391);
    }
    append16(bytes, 0xFFFF);
  }
  return bytes;
}

// Three glyphs, a UTF-8 table: glyph 0 is "é", glyph 2 is "─" and "━".
Bytes psf2WithTable() {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  append32(bytes, 0);   // version
  append32(bytes, 32);  // header size
  append32(bytes, 1);   // has a Unicode table
  append32(bytes, 3);   // glyphs
  append32(bytes, 14);  // bytes a glyph
  append32(bytes, 14);  // height
  append32(bytes, 8);   // width
  for (int i = 0; i < 3; ++i) append(bytes, filled(static_cast<std::uint8_t>(0x10 + i)));
  const std::string table = "\xC3\xA9\xFF\xFF\xE2\x94\x80\xE2\x94\x81\xFF";
  bytes.insert(bytes.end(), table.begin(), table.end());
  return bytes;
}

TEST(PsfFont, Psf1GlyphsAndUnicodeTableWithoutTheSequences) {
  const PsfFont font = window::parsePsf(psf1WithTable());
  ASSERT_EQ(font.glyphs.size(), 256u);
  EXPECT_EQ(font.glyphs[200], filled(200));
  EXPECT_EQ(font.glyphOf.at(0x263A), 1u);
  EXPECT_EQ(font.glyphOf.at(0x0041), 2u) << "the A of glyph 1's sequence is no glyph of A";
  EXPECT_EQ(font.glyphOf.at(0x0391), 2u);
  EXPECT_EQ(font.glyphOf.count(0x0301), 0u);
}

TEST(PsfFont, Psf2GlyphsAndUtf8Table) {
  const PsfFont font = window::parsePsf(psf2WithTable());
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.glyphs[2], filled(0x12));
  EXPECT_EQ(font.glyphOf.at(U'é'), 0u);
  EXPECT_EQ(font.glyphOf.at(U'─'), 2u);
  EXPECT_EQ(font.glyphOf.at(U'━'), 2u);
  EXPECT_EQ(font.glyphOf.size(), 3u);
}

TEST(PsfFont, RejectsWhatIsNoEightByFourteenPsfFont) {
  Bytes tall = psf1WithTable();
  tall[3] = 16;
  Bytes cut = psf1WithTable();
  cut.resize(100);
  Bytes wide = psf2WithTable();
  wide[28] = 9;
  const Bytes notPsf = {'h', 'e', 'l', 'l', 'o'};
  for (const Bytes& bytes : {tall, cut, wide, notPsf}) {
    EXPECT_THROW(window::parsePsf(bytes), FontError);
  }
}

class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("attenuator-font-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path writePlain(const std::string& name, const Bytes& bytes) {
    std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path writeGzip(const std::string& name, const Bytes& bytes) {
    std::filesystem::path path = folder_ / name;
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
    return path;
  }
  std::filesystem::path folder_;
};

TEST_F(FontFiles, ReadsGzipAndPlainFilesAlike) {
  const PsfFont plain = window::detail::readPsfFile(writePlain("font.psf", psf1WithTable()));
  const PsfFont packed = window::detail::readPsfFile(writeGzip("font.psf.gz", psf1WithTable()));
  EXPECT_EQ(plain.glyphs, packed.glyphs);
  EXPECT_EQ(plain.glyphOf, packed.glyphOf);
  EXPECT_THROW(window::detail::readPsfFile(writeGzip("bad.psf.gz", {1, 2, 3})), FontError);
}

TEST_F(FontFiles, AMissingFontNamesThePackageToInstall) {
  try {
    window::loadSystemFont(folder_);
    FAIL() << "no error";
  } catch (const FontError& error) {
    EXPECT_NE(std::string(error.what()).find("console-setup-linux"), std::string::npos)
        << error.what();
  }
  writeGzip("Uni2-VGA14.psf.gz", psf1WithTable());
  try {
    window::loadSystemFont(folder_);
    FAIL() << "no error";
  } catch (const FontError& error) {
    EXPECT_NE(std::string(error.what()).find("console-data"), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << "one line";
  }
}

// What loadSystemFont says of `folder`, run in a child process so that a hang, a crash or an
// exception of another kind shows as such; as the user nobody when `unprivileged` and this
// runs as root, whom no permission stops.
std::string loadFailure(const std::filesystem::path& folder, bool unprivileged = false) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(10);
    if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(3);
    }
    std::string message = "no error";
    try {
      window::loadSystemFont(folder);
    } catch (const FontError& error) {
      message = error.what();
    } catch (const std::exception& error) {
      message = std::string("not a FontError: ") + error.what();
    }
    const ssize_t written = ::write(fds[1], message.data(), message.size());
    ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t count; (count = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0)
    return "the child ended with status " + std::to_string(WEXITSTATUS(status));
  return message;
}

// Whatever stands where a font should be, the answer is one line that names the file and says
// what is wrong, soon, with no more read than a font's size.
TEST_F(FontFiles, WhatIsNoFontFileIsOneLineNamingTheFileAndTheReason) {
  const std::string font = "Uni2-VGA14.psf.gz";
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> make;
    std::string before;  // the message: this, the file's name, then `after`
    std::string after;
  };
  Bytes eightByFourteenIn28Bytes = psf2WithTable();
  eightByFourteenIn28Bytes[20] = 28;
  const Case cases[] = {
      {"a symlink loop",
       [&](const auto& folder) { std::filesystem::create_symlink(font, folder / font); },
       "cannot open ", ": Too many levels of symbolic links"},
      {"a FIFO", [&](const auto& folder) { ::mkfifo((folder / font).c_str(), 0600); }, "",
       ": it is a FIFO, not a font file"},
      {"/dev/zero",
       [&](const auto& folder) { std::filesystem::create_symlink("/dev/zero", folder / font); }, "",
       ": it is a character device, not a font file"},
      {"a folder", [&](const auto& folder) { std::filesystem::create_directory(folder / font); },
       "", ": it is a folder, not a font file"},
      {"a gzip bomb",
       [&](const auto& folder) {
         const Bytes zeros(5 << 20, 0);
         gzFile file = gzopen((folder / font).c_str(), "wb9");
         gzwrite(file, zeros.data(), static_cast<unsigned>(zeros.size()));
         gzclose(file);
       },
       "", ": it unpacks to over 4 MB, far larger than a console font"},
      {"a file over 1 MB",
       [&](const auto& folder) {
         std::ofstream(folder / font).put('x');
         std::filesystem::resize_file(folder / font, (1 << 20) + 1);
       },
       "", ": it is over 1 MB, far larger than a console font"},
      {"a PSF2 font of 8 x 14 pixels in 28 bytes a glyph",
       [&](const auto& folder) {
         std::ofstream(folder / font, std::ios::binary)
             .write(reinterpret_cast<const char*>(eightByFourteenIn28Bytes.data()),
                    static_cast<std::streamsize>(eightByFourteenIn28Bytes.size()));
       },
       "", ": its glyphs take 28 bytes each, not the 14 of 8 x 14 pixels"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = folder_ / std::to_string(++number);
    std::filesystem::create_directories(folder);
    c.make(folder);
    const std::string expected = c.before + (folder / font).string() + c.after;
    EXPECT_EQ(loadFailure(folder), expected);
  }
}

TEST_F(FontFiles, AFolderThatCannotBeSearchedIsOneLineNamingTheFile) {
  const std::filesystem::path folder = folder_ / "fonts";
  std::filesystem::create_directories(folder);
  writeGzip("fonts/Uni2-VGA14.psf.gz", psf1WithTable());
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read);
  EXPECT_EQ(loadFailure(folder, true),
            "cannot open " + (folder / "Uni2-VGA14.psf.gz").string() + ": Permission denied");
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

// The fonts of the system, as the window uses them.
class SystemFont : public ::testing::Test {
 protected:
  static const window::CodePage437Font& font() {
    static const window::CodePage437Font built = [] {
      const std::filesystem::path folder = window::kConsoleFontFolder;
      return window::buildCodePage437Font(
          window::detail::readPsfFile(folder / window::kUnicodeFontFile),
          window::detail::readPsfFile(folder / window::kPositionFontFile));
    }();
    return built;
  }
  static const Glyph& glyph(int byte) { return font().glyphs[byte]; }
  static bool set(int byte, int x, int y) { return window::pixelSet(glyph(byte), x, y); }
};

TEST_F(SystemFont, WhatTheUnicodeFontLacksOrOnlyStandsInForComesFromTheFontByPosition) {
  // The Unicode font has no ₧ ⌐ ∞ ∩ ≡ ⁿ, draws every double line as a single one and the four
  // pointers as arrows, and leaves ¶ blank.
  const std::vector<std::uint8_t> expected = {
      0x10, 0x11, 0x14, 0x1E, 0x1F,                                // ► ◄ ¶ ▲ ▼
      0x9E, 0xA9,                                                  // ₧ ⌐
      0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,  // ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛
      0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
      0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8,  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪
      0xEC, 0xEF, 0xF0, 0xFC,                                // ∞ ∩ ≡ ⁿ
      0xFF,  // the no-break space, which the Unicode font lists under the space
  };
  EXPECT_EQ(font().takenByPosition, expected);
}

TEST_F(SystemFont, ByteZeroAndTheSpacesAreBlankAndEveryOtherByteHasAGlyph) {
  for (int byte : {0x00, 0x20, 0xFF}) EXPECT_EQ(glyph(byte), Glyph{}) << "byte " << byte;
  for (int byte = 1; byte < 255; ++byte) {
    if (byte == 0x20) continue;
    EXPECT_NE(glyph(byte), Glyph{}) << "byte " << byte;
  }
}

TEST_F(SystemFont, BoxDrawingAndBlocksReachTheEdgesOfTheirCell) {
  // ─ and ═ run through the whole width, │ and ║ through the whole height, █ fills the cell.
  auto fullRows = [](int byte) {
    int rows = 0;
    for (int y = 0; y < window::kGlyphHeight; ++y) rows += glyph(byte)[y] == 0xFF;
    return rows;
  };
  auto fullColumns = [](int byte) {
    int columns = 0;
    for (int x = 0; x < window::kGlyphWidth; ++x) {
      bool full = true;
      for (int y = 0; y < window::kGlyphHeight; ++y) full = full && set(byte, x, y);
      columns += full;
    }
    return columns;
  };
  EXPECT_GE(fullRows(0xC4), 1) << "─";
  EXPECT_EQ(fullRows(0xCD), 2 * fullRows(0xC4)) << "═";
  EXPECT_GE(fullColumns(0xB3), 1) << "│";
  EXPECT_EQ(fullColumns(0xBA), 2 * fullColumns(0xB3)) << "║";
  EXPECT_NE(glyph(0xCD)[0], 0xFF) << "═ is two lines, not a bar";
  EXPECT_EQ(fullRows(0xDB), window::kGlyphHeight) << "█";
  // ╔ joins ═ to its right and ║ below: its right edge and its bottom edge have set pixels.
  bool right = false, bottom = false;
  for (int y = 0; y < window::kGlyphHeight; ++y) right = right || set(0xC9, 7, y);
  for (int x = 0; x < window::kGlyphWidth; ++x) bottom = bottom || set(0xC9, x, 13);
  EXPECT_TRUE(right && bottom);
}

TEST_F(SystemFont, TheTwoPointersComeFromTheirTriangles) {
  // ► points right: its widest row reaches further right than the widest row of ◄.
  auto rightmost = [](int byte) {
    int far = -1;
    for (int y = 0; y < window::kGlyphHeight; ++y) {
      for (int x = 0; x < window::kGlyphWidth; ++x) {
        if (set(byte, x, y)) far = std::max(far, x);
      }
    }
    return far;
  };
  EXPECT_NE(glyph(0x10), Glyph{});
  EXPECT_NE(glyph(0x11), Glyph{});
  EXPECT_NE(glyph(0x10), glyph(0x11));
  EXPECT_GE(rightmost(0x10), rightmost(0x11));
}

}  // namespace
