// SPDX-License-Identifier: MIT
// Number output on arbitrary templates and values. The input is one byte n, then n values as
// four little-endian bytes each (the bits of a single-precision number), then the template.
//
// Checked: the free-format text reads back as the value it came from; every piece of a
// template is as long as the template text it covers unless its field overflowed, and then
// it carries the overflow text; a pure "##.##" field shows the value rounded to its
// decimals (0 for a magnitude under 1E-36); printUsing prints without breaking the screen.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "fuzz/scripted_platform.h"
#include "numeric/number_format.h"

namespace {

constexpr std::size_t kLongestTemplate = 255;

// How many characters `text` prints: "_x" prints x, a final "_" prints nothing.
std::size_t printedLength(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      if (i + 1 < text.size()) ++length;
      ++i;
    } else {
      ++length;
    }
  }
  return length;
}

void checkFreeFormat(float value) {
  const std::string text = numeric::formatNumber(value);
  if (!std::isfinite(value)) return;
  FUZZ_REQUIRE(text.size() >= 3 && text.size() <= 24);
  FUZZ_REQUIRE(text.front() == (std::signbit(value) && value != 0 ? '-' : ' '));
  FUZZ_REQUIRE(text.back() == ' ');
  // 16 significant digits are more than enough to bring back every single-precision value.
  const float back = std::strtof(text.c_str(), nullptr);
  FUZZ_REQUIRE(back == value);
}

// "%" and the number text without its leading blank.
std::string overflowText(float value) {
  std::string text = numeric::formatNumber(value);
  if (text.front() == ' ') text.erase(0, 1);
  return "%" + text;
}

// A template that is a single field of "#" with at most one ".": its decimals, else -1.
int plainFieldDecimals(std::string_view text) {
  const std::size_t point = text.find('.');
  if (text.empty() || text.find_first_not_of("#.") != std::string_view::npos) return -1;
  if (point != std::string_view::npos && text.find('.', point + 1) != std::string_view::npos) {
    return -1;
  }
  if (point == std::string_view::npos) return 0;
  if (point + 1 == text.size()) return -1;  // "##." is a field with a point but no decimal
  return static_cast<int>(text.size() - point - 1);
}

void checkPieces(const std::string& templateText, const std::vector<float>& values) {
  numeric::UsingTemplate state{templateText};
  for (const float value : values) {
    const std::size_t start = state.scanPosition;
    FUZZ_REQUIRE(start < templateText.size() || (start == 0 && templateText.empty()));
    const std::string piece = numeric::formatUsingItem(state, value);
    const std::size_t end = state.scanPosition == 0 ? templateText.size() : state.scanPosition;
    FUZZ_REQUIRE(end > start || templateText.empty());
    const std::size_t expected =
        printedLength(std::string_view(templateText).substr(start, end - start));
    if (piece.size() != expected) {
      FUZZ_REQUIRE(piece.find(overflowText(value)) != std::string::npos);
      continue;
    }
    const int decimals = plainFieldDecimals(templateText);
    if (decimals >= 0 && std::isfinite(value) && piece.find('%') == std::string::npos) {
      const double shown = std::strtod(piece.c_str(), nullptr);
      // A magnitude under 1E-36 counts as 0, however many decimals the field has.
      const double exact = std::fabs(static_cast<double>(value)) < 1e-36 ? 0.0 : value;
      const double step = std::pow(10.0, -decimals);
      FUZZ_REQUIRE(std::fabs(shown - exact) <= step / 2 * (1 + 1e-9) + std::fabs(exact) * 1e-15);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t count = data[0] % 8;
  if (size < 1 + 4 * count) return 0;
  std::vector<float> values;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* bytes = data + 1 + 4 * i;
    const auto bits = static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                                 static_cast<std::uint32_t>(bytes[3]) << 24);
    values.push_back(std::bit_cast<float>(bits));
    checkFreeFormat(values.back());
  }
  const std::string templateText(reinterpret_cast<const char*>(data) + 1 + 4 * count,
                                 size - 1 - 4 * count);
  if (values.empty()) return 0;
  if (templateText.size() <= kLongestTemplate) checkPieces(templateText, values);

  // The values a program can print are stored ones: finite.
  std::vector<numeric::Single> stored;
  for (const float value : values) {
    if (std::isfinite(value)) stored.emplace_back(value);
  }
  fuzzing::ScriptedPlatform platform;
  console::Console console(platform);
  console::startProgram(console);
  console::selectScreenMode(console, console::kTextMode);
  console::setColours(console, 7, 1);
  try {
    switch (stored.size()) {
      case 0:
        break;
      case 1:
        console::printUsing(console, templateText, {stored[0]});
        break;
      case 2:
        console::printUsing(console, templateText, {stored[0], stored[1]});
        break;
      default:
        console::printUsing(console, templateText, {stored[0], stored[1], stored[2]});
        break;
    }
    FUZZ_REQUIRE(templateText.size() <= kLongestTemplate || stored.empty());
  } catch (const console::ProgramEnd& end) {
    FUZZ_REQUIRE(templateText.size() > kLongestTemplate &&
                 end.errorReport == "Error 5  at pgm-ctr: 0");
  }
  fuzzing::requireScreenValid(console.screen);
  return 0;
}
