// SPDX-License-Identifier: MIT
#include "numeric/number_parse.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace numeric {

namespace {

constexpr int kMaxDigits = 18;                 // a 19th digit makes the whole number 0
constexpr int kMaxExponent = 324;              // an exponent that passes this while read gives 0
constexpr int kMaxScale = 306;                 // |exponent - fraction length| beyond this gives 0
constexpr std::uint32_t kRadixLimit = 0xFFFF;  // "&H10000" passes it and gives 0

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// 0-15 for 0-9, A-F and a-f; -1 for anything else.
int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// 10^n for 0 <= n <= 306, each the extended value nearest to it (exact up to 10^27).
long double powerOfTen(int n) {
  static const std::array<long double, kMaxScale + 1> table = [] {
    std::array<long double, kMaxScale + 1> powers{};
    for (int i = 0; i <= kMaxScale; ++i) {
      powers[i] = std::strtold(("1e" + std::to_string(i)).c_str(), nullptr);
    }
    return powers;
  }();
  return table[n];
}

// The text after "&": "H1F" is 31, "17" and "O17" are 15, "HFFFF" is -1.
long double parseRadix(std::string_view text) {
  std::size_t i = 0;
  int base = 8;
  if (i < text.size()) {
    switch (text[i]) {
      case 'H':
      case 'h':
        base = 16;
        ++i;
        break;
      case 'O':
      case 'o':
      case 'Q':
      case 'q':
        ++i;
        break;
      case 'B':
      case 'b':
        base = 2;
        ++i;
        break;
      default:
        break;  // base 8, and this character is the first digit
    }
  }
  std::uint32_t value = 0;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const int digit = digitValue(text[i]);
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (value > kRadixLimit) return 0.0L;
    anyDigit = true;
  }
  if (!anyDigit) return 0.0L;
  // Read as a signed 16-bit number: 32768-65535 are the negative ones.
  const int signedValue =
      value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
  return static_cast<long double>(signedValue);
}

}  // namespace

long double parseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') return parseRadix(text.substr(i + 1));

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // "12.50" is the digit string 1250 with a fraction length of 2.
  std::uint64_t digits = 0;
  int digitCount = 0;
  int fractionLength = 0;
  auto readDigitRun = [&](bool isFraction) {
    for (; i < text.size() && isDigit(text[i]); ++i) {
      digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
      ++digitCount;
      if (isFraction) ++fractionLength;
      if (digitCount > kMaxDigits) return false;
    }
    return true;
  };
  if (!readDigitRun(false)) return 0.0L;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!readDigitRun(true)) return 0.0L;
  }
  if (digitCount == 0) return 0.0L;

  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == text.size() || !isDigit(text[i])) return 0.0L;
    for (; i < text.size() && isDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > kMaxExponent) return 0.0L;
    }
    if (negativeExponent) exponent = -exponent;
  }

  const int scale = exponent - fractionLength;
  if (scale < -kMaxScale || scale > kMaxScale) return 0.0L;
  // The digit string (below 10^18) is exact in 64 bits; one rounding for the product or
  // quotient.
  const long double magnitude = scale >= 0 ? static_cast<long double>(digits) * powerOfTen(scale)
                                           : static_cast<long double>(digits) / powerOfTen(-scale);
  // On an all-zero digit string this is the negative zero of "-0".
  return negative ? -magnitude : magnitude;
}

}  // namespace numeric
