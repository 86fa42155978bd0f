// SPDX-License-Identifier: MIT
#include "design/quantity_format.h"

#include <algorithm>
#include <cmath>

#include "design/shortest_decimal.h"
#include "pads/exact_double.h"
#include "pads/portable_math.h"

namespace design {

namespace {

constexpr int kFigures = 4;
// Plain decimals from 0.000000001 to 999999999999999; beyond, a power of ten ("1e-300").
constexpr int kLeastPlainExponent = -9;
constexpr int kLargestPlainExponent = 14;

// The value's four significant digits and its decimal exponent: 247.5 is "2475" and 2,
// 0.03162 is "3162" and -2. Zero is "0000" and 0.
struct Digits {
  bool negative;
  char digits[kFigures];
  int exponent;
};
// Ten to the power 0 to 22, all held exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// |value| times ten to `exponent`, with one rounding where the power is held exactly.
double scaledBy(double value, int exponent) {
  const int n = exponent < 0 ? -exponent : exponent;
  const double power = n < 23 ? kPowersOfTen[n] : pads::powerOfTen(n);
  return exponent < 0 ? value / power : value * power;
}

Digits digitsOf(double value) {
  const double magnitude = std::fabs(value);
  Digits d{value < 0, {'0', '0', '0', '0'}, 0};
  if (magnitude == 0) return d;
  // The decimal exponent from the binary one: with 2^(e2 - 1) <= magnitude < 2^e2 it is
  // (e2 - 1) log10(2) rounded down, or one more.
  const int binaryExponent = pads::binaryExponent(magnitude) + 1;
  int exponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
  const auto figuresAt = [magnitude](int e) {
    return pads::roundedToInteger<long long>(
        scaledBy(magnitude, kFigures - 1 - e));  // half away from zero
  };
  long long figures = figuresAt(exponent);
  // Five figures: the estimate was one short, or the rounding carried (9999.6 is 1.000e4).
  while (figures >= 10000) figures = figuresAt(++exponent);
  d.exponent = exponent;
  for (int i = kFigures - 1; i >= 0; --i, figures /= 10) d.digits[i] = char('0' + figures % 10);
  return d;
}

// Whether the trailing zeros of a fraction are shown: a worked-out figure keeps them.
enum class Zeros { Kept, Dropped };

// The digits laid out with `before` of them ahead of the point, zeros filled in, and trailing
// zeros of the fraction kept or dropped.
void layOut(std::string& text, const Digits& d, int before, Zeros zeros) {
  if (d.negative) text += '-';
  const std::size_t start = text.size();
  if (before <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-before), '0');
    text.append(d.digits, kFigures);
  } else if (before >= kFigures) {
    text.append(d.digits, kFigures);
    text.append(static_cast<std::size_t>(before - kFigures), '0');
    return;
  } else {
    text.append(d.digits, static_cast<std::size_t>(before));
    text += '.';
    text.append(d.digits + before, static_cast<std::size_t>(kFigures - before));
  }
  if (zeros == Zeros::Kept) return;
  while (text.size() > start && text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

std::string siText(double value, std::string_view unit, Zeros zeros) {
  static constexpr std::string_view kPrefixes[] = {"p", "n", "\xC2\xB5", "m", "",
                                                   "k", "M", "G",        "T"};
  constexpr int kUnprefixed = 4;
  if (value == 0) return "0 " + std::string(unit);
  const Digits d = digitsOf(value);
  const int group = static_cast<int>(std::floor(d.exponent / 3.0));
  std::string text;
  if (group < -kUnprefixed || group > kUnprefixed) {
    // Beyond the prefixes, a power of ten: 1.5e16 ohms is "1.5e16 Ω".
    layOut(text, d, 1, zeros);
    text += 'e' + std::to_string(d.exponent);
  } else {
    layOut(text, d, d.exponent - 3 * group + 1, zeros);
  }
  text += ' ';
  if (group >= -kUnprefixed && group <= kUnprefixed) text += kPrefixes[group + kUnprefixed];
  text += unit;
  return text;
}

std::string figureText(double value, Zeros zeros) {
  if (value == 0) return "0";
  const Digits d = digitsOf(value);
  std::string text;
  if (d.exponent < kLeastPlainExponent || d.exponent > kLargestPlainExponent) {
    layOut(text, d, 1, zeros);
    text += 'e' + std::to_string(d.exponent);
  } else {
    layOut(text, d, d.exponent + 1, zeros);
  }
  return text;
}

}  // namespace

std::string formatSi(double value, std::string_view unit) {
  return siText(value, unit, Zeros::Kept);
}

std::string formatSiGiven(double value, std::string_view unit) {
  return siText(value, unit, Zeros::Dropped);
}

std::string formatFigure(double value) {
  return figureText(value, Zeros::Kept);
}

std::string formatGiven(double value) {
  return figureText(value, Zeros::Dropped);
}

std::pair<std::string, std::string> formatSiApart(double first, double second,
                                                  std::string_view unit) {
  std::pair<std::string, std::string> texts{formatSiGiven(first, unit),
                                            formatSiGiven(second, unit)};
  if (texts.first == texts.second && first != second) {
    const auto inFull = [unit](double value) {
      return shortestDecimal(value) + " " + std::string(unit);
    };
    texts = {inFull(first), inFull(second)};
  }
  return texts;
}

std::size_t displayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string parasiticsText(const pads::Parasitics& parasitics) {
  return formatGiven(parasitics.seriesInductance * 1e9) + " nH in series, " +
         formatGiven(parasitics.parallelCapacitance * 1e12) + " pF across, " +
         formatGiven(parasitics.padCapacitance * 1e12) + " pF at each pad";
}

}  // namespace design
