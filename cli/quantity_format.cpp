#include "cli/quantity_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cli {

namespace {

constexpr int kFigures = 4;

// The value's four significant digits and its decimal exponent: 247.5 is "2475" and 2,
// 0.03162 is "3162" and -2. Zero is "0000" and 0.
struct Digits {
  bool negative;
  std::string digits;
  int exponent;
};
Digits digitsOf(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                 std::chars_format::scientific, kFigures - 1)
                       .ptr;
  // d.ddde±XX
  Digits d{value < 0, std::string(1, buffer[0]) + std::string(buffer + 2, kFigures - 1), 0};
  std::from_chars(buffer + kFigures + 2 + (buffer[kFigures + 2] == '+'), end, d.exponent);
  return d;
}

// The digits laid out with `before` of them ahead of the point, zeros filled in and
// trailing zeros of the fraction dropped.
std::string layOut(const Digits& d, int before) {
  std::string text;
  if (before <= 0) {
    text = "0." + std::string(-before, '0') + d.digits;
  } else if (before >= kFigures) {
    text = d.digits + std::string(before - kFigures, '0');
  } else {
    text = d.digits.substr(0, before) + "." + d.digits.substr(before);
  }
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return (d.negative ? "-" : "") + text;
}

}  // namespace

std::string formatSi(double value, std::string_view unit) {
  static constexpr std::string_view kPrefixes[] = {"p", "n", "\xC2\xB5", "m", "",
                                                   "k", "M", "G",        "T"};
  constexpr int kUnprefixed = 4;
  if (value == 0) return "0 " + std::string(unit);
  const Digits d = digitsOf(value);
  int group = static_cast<int>(std::floor(d.exponent / 3.0));
  group = std::max(-kUnprefixed, std::min(group, kUnprefixed));
  const std::string number = layOut(d, d.exponent - 3 * group + 1);
  return number + " " + std::string(kPrefixes[group + kUnprefixed]) + std::string(unit);
}

std::string formatFigure(double value) {
  if (value == 0) return "0";
  const Digits d = digitsOf(value);
  return layOut(d, d.exponent + 1);
}

std::string formatFigureUp(double value) {
  if (value <= 0) return formatFigure(value);
  const int exponent = digitsOf(value).exponent;
  const double unit = std::pow(10.0, exponent - (kFigures - 1));
  // A value that is already a four-figure number stays; the slack keeps 16.63 (held a hair
  // below) from becoming 16.64.
  return formatFigure(std::ceil(value / unit - 1e-9) * unit);
}

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace cli
