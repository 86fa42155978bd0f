// SPDX-License-Identifier: MIT
#include "window/font.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "console/code_page_437.h"
#include "window/font_detail.h"

namespace window {

namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t kPsf1Has512Glyphs = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint8_t kPsf1HasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;  // ends the entries of one glyph
constexpr std::uint16_t kPsf1Sequence = 0xFFFE;   // a combining sequence follows
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2Sequence = 0xFE;
constexpr std::uint32_t kPsf2HeaderSize = 32;
// A console font is a few kB; these bounds keep a device, a growing file or a gzip bomb put in
// its place from filling the memory.
constexpr off_t kLargestFontFile = 1 << 20;
constexpr std::size_t kLargestUnpackedFont = 4 << 20;

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void readGlyphs(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count,
                PsfFont& font) {
  if (bytes.size() < offset + count * kGlyphHeight) throw FontError("the glyphs are cut short");
  font.glyphs.resize(count);
  font.drawnFor.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset + i * kGlyphHeight),
                kGlyphHeight, font.glyphs[i].begin());
  }
}

void note(PsfFont& font, char32_t codePoint, std::size_t glyph) {
  font.glyphOf.try_emplace(codePoint, glyph);  // the first glyph listed for it wins
  if (font.drawnFor[glyph] == 0) font.drawnFor[glyph] = codePoint;
}

// One UTF-8 character from `at`; `at` moves past it. A broken sequence gives U+FFFD.
char32_t decodeUtf8(std::span<const std::uint8_t> bytes, std::size_t& at) {
  const std::uint8_t lead = bytes[at++];
  const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (at >= bytes.size() || (bytes[at] & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (bytes[at++] & 0x3F);
  }
  return c;
}

PsfFont parsePsf1(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) throw FontError("the header is cut short");
  const std::uint8_t mode = bytes[2];
  if (bytes[3] != kGlyphHeight) {
    throw FontError("its glyphs are " + std::to_string(bytes[3]) + " pixels high, not 14");
  }
  PsfFont font;
  const std::size_t count = (mode & kPsf1Has512Glyphs) ? 512 : 256;
  readGlyphs(bytes, 4, count, font);
  if (!(mode & (kPsf1HasTable | kPsf1HasSequences))) return font;
  std::size_t at = 4 + count * kGlyphHeight;
  for (std::size_t glyph = 0; glyph < count && at + 1 < bytes.size(); ++glyph) {
    bool inSequence = false;
    while (at + 1 < bytes.size()) {
      const std::uint16_t value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
      at += 2;
      if (value == kPsf1Separator) break;
      if (value == kPsf1Sequence) inSequence = true;
      if (!inSequence) note(font, value, glyph);
    }
  }
  return font;
}

PsfFont parsePsf2(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPsf2HeaderSize) throw FontError("the header is cut short");
  const std::uint32_t headerSize = littleEndian32(bytes, 8);
  const std::uint32_t flags = littleEndian32(bytes, 12);
  const std::uint32_t count = littleEndian32(bytes, 16);
  const std::uint32_t glyphBytes = littleEndian32(bytes, 20);
  const std::uint32_t height = littleEndian32(bytes, 24);
  const std::uint32_t width = littleEndian32(bytes, 28);
  if (width != kGlyphWidth || height != kGlyphHeight) {
    throw FontError("its glyphs are " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, not 8 x 14");
  }
  if (glyphBytes != kGlyphHeight) {
    throw FontError("its glyphs take " + std::to_string(glyphBytes) +
                    " bytes each, not the 14 of 8 x 14 pixels");
  }
  if (headerSize < kPsf2HeaderSize) {
    throw FontError("its header claims " + std::to_string(headerSize) + " bytes, fewer than 32");
  }
  if (count > 65536) throw FontError("it claims " + std::to_string(count) + " glyphs");
  PsfFont font;
  readGlyphs(bytes, headerSize, count, font);
  if (!(flags & kPsf2HasTable)) return font;
  std::size_t at = headerSize + std::size_t{count} * glyphBytes;
  for (std::size_t glyph = 0; glyph < count && at < bytes.size(); ++glyph) {
    bool inSequence = false;
    while (at < bytes.size()) {
      if (bytes[at] == kPsf2Separator) {
        ++at;
        break;
      }
      if (bytes[at] == kPsf2Sequence) {
        inSequence = true;
        ++at;
        continue;
      }
      const char32_t c = decodeUtf8(bytes, at);
      if (!inSequence) note(font, c, glyph);
    }
  }
  return font;
}

// The glyph the Unicode font has drawn for code point `c`, if any. Only the spaces may be blank.
const Glyph* glyphFor(const PsfFont& font, char32_t c) {
  const auto found = font.glyphOf.find(c);
  if (found == font.glyphOf.end() || font.drawnFor[found->second] != c) return nullptr;
  const Glyph& glyph = font.glyphs[found->second];
  const bool blankCharacter = c == U' ' || c == 0xA0;
  if (glyph == Glyph{} && !blankCharacter) return nullptr;
  return &glyph;
}

}  // namespace

PsfFont parsePsf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 &&
      std::equal(std::begin(kPsf1Magic), std::end(kPsf1Magic), bytes.begin())) {
    return parsePsf1(bytes);
  }
  if (bytes.size() >= 4 &&
      std::equal(std::begin(kPsf2Magic), std::end(kPsf2Magic), bytes.begin())) {
    return parsePsf2(bytes);
  }
  throw FontError("it is not a PSF font");
}

namespace {

// What a file that is no regular file is, for a message.
const char* fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

// The bytes of the font file at `path`, unpacked when it is gzip'd; nothing when there is no
// such file. Only a regular file of a font's size is read: the open does not wait (a FIFO
// would block it for ever), and the unpacked bytes are bounded.
std::optional<std::vector<std::uint8_t>> readFontBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FontError("cannot open " + path.string() + ": " + std::strerror(errno));
  }
  // zlib reads a file that is not gzip'd as it stands; gzclose closes the descriptor too.
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzdopen(fd, "rb"), gzclose);
  if (!file) {
    ::close(fd);
    throw FontError("cannot read " + path.string() + ": " + std::strerror(ENOMEM));
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    throw FontError("cannot read " + path.string() + ": " + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) {
    throw FontError(path.string() + ": it is " + fileKind(status.st_mode) + ", not a font file");
  }
  if (status.st_size > kLargestFontFile) {
    throw FontError(path.string() + ": it is over 1 MB, far larger than a console font");
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[16384];
  int count;
  while ((count = gzread(file.get(), buffer, sizeof buffer)) > 0) {
    if (bytes.size() + static_cast<std::size_t>(count) > kLargestUnpackedFont) {
      throw FontError(path.string() + ": it unpacks to over 4 MB, far larger than a console font");
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  if (count < 0) {
    int zlibError = Z_OK;
    const char* reason = gzerror(file.get(), &zlibError);
    throw FontError("cannot read " + path.string() + ": " +
                    (zlibError == Z_ERRNO ? std::strerror(errno) : reason));
  }
  return bytes;
}

PsfFont parseFontFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    return parsePsf(bytes);
  } catch (const FontError& error) {
    throw FontError(path.string() + ": " + error.what());
  }
}

}  // namespace

namespace detail {

PsfFont readPsfFile(const std::filesystem::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = readFontBytes(path);
  if (!bytes) throw FontError("cannot open " + path.string() + ": " + std::strerror(ENOENT));
  return parseFontFile(path, *bytes);
}

}  // namespace detail

CodePage437Font buildCodePage437Font(const PsfFont& unicodeFont, const PsfFont& byPosition) {
  CodePage437Font result;
  for (int byte = 1; byte < 256; ++byte) {
    if (const Glyph* glyph = glyphFor(unicodeFont, console::kCodePage437[byte])) {
      result.glyphs[byte] = *glyph;
    } else if (static_cast<std::size_t>(byte) < byPosition.glyphs.size()) {
      result.glyphs[byte] = byPosition.glyphs[byte];
      result.takenByPosition.push_back(static_cast<std::uint8_t>(byte));
    } else {
      throw FontError("no glyph for byte " + std::to_string(byte));
    }
  }
  return result;
}

Font loadSystemFont(const std::filesystem::path& folder) {
  auto read = [&](const char* file, const char* package) {
    const std::filesystem::path path = folder / file;
    const std::optional<std::vector<std::uint8_t>> bytes = readFontBytes(path);
    if (!bytes) {
      throw FontError("the console font " + path.string() + " is missing; install the package " +
                      package + " (apt-get install " + package + ")");
    }
    return parseFontFile(path, *bytes);
  };
  const PsfFont unicodeFont = read(kUnicodeFontFile, kUnicodeFontPackage);
  const PsfFont byPosition = read(kPositionFontFile, kPositionFontPackage);
  CodePage437Font font = buildCodePage437Font(unicodeFont, byPosition);
  // Code page 865 differs from 437 at these three bytes (ø, Ø, ¤ for ¢, ¥, »).
  for (const std::uint8_t byte : font.takenByPosition) {
    if (byte == 0x9B || byte == 0x9D || byte == 0xAF) {
      throw FontError(std::string(kUnicodeFontFile) + " has no glyph for byte " +
                      std::to_string(byte));
    }
  }
  return font.glyphs;
}

}  // namespace window
