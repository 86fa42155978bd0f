// SPDX-License-Identifier: MIT
#include "numeric/number_parse.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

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

// 10^n as the extended value nearest to it, from 5^n held exactly in 32-bit limbs (least
// significant first): its top bits rounded to nearest with ties to even, times 2^n.
Extended nearestPowerOfTen(const std::vector<std::uint32_t>& fiveToTheN, int n) {
  const int bitCount =
      static_cast<int>(fiveToTheN.size()) * 32 - std::countl_zero(fiveToTheN.back());
  // The top 128 bits, with a sticky bit for any one bit below them.
  Uint128 top = 0;
  bool sticky = false;
  for (int bit = bitCount - 1; bit >= 0; --bit) {
    const bool set = ((fiveToTheN[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1) != 0;
    if (bit >= bitCount - 128) {
      top |= Uint128{set} << (127 - (bitCount - 1 - bit));
    } else {
      sticky = sticky || set;
    }
  }
  // 5^n = top * 2^(bitCount - 128), so 10^n = top * 2^(bitCount - 128 + n).
  return pack(Unpacked{false, bitCount - 1 + n, top | Uint128{sticky}});
}

// 10^n for 0 <= n <= 306, each the extended value nearest to it (exact up to 10^27).
Extended powerOfTen(int n) {
  static const std::array<Extended, kMaxScale + 1> table = [] {
    std::array<Extended, kMaxScale + 1> powers{};
    std::vector<std::uint32_t> fiveToTheN{1};
    for (int i = 0; i <= kMaxScale; ++i) {
      powers[static_cast<std::size_t>(i)] = nearestPowerOfTen(fiveToTheN, i);
      std::uint64_t carry = 0;
      for (std::uint32_t& limb : fiveToTheN) {
        const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
      }
      if (carry != 0) fiveToTheN.push_back(static_cast<std::uint32_t>(carry));
    }
    return powers;
  }();
  return table[static_cast<std::size_t>(n)];
}

// The text after "&": "H1F" is 31, "17" and "O17" are 15, "HFFFF" is -1.
Extended parseRadix(std::string_view text) {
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
    if (value > kRadixLimit) return Extended{};
    anyDigit = true;
  }
  if (!anyDigit) return Extended{};
  // Read as a signed 16-bit number: 32768-65535 are the negative ones.
  const int signedValue =
      value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
  return Extended::fromInteger(signedValue);
}

}  // namespace

Extended parseNumber(std::string_view text) {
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
  if (!readDigitRun(false)) return Extended{};
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!readDigitRun(true)) return Extended{};
  }
  if (digitCount == 0) return Extended{};

  int exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == text.size() || !isDigit(text[i])) return Extended{};
    for (; i < text.size() && isDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > kMaxExponent) return Extended{};
    }
    if (negativeExponent) exponent = -exponent;
  }

  const int scale = exponent - fractionLength;
  if (scale < -kMaxScale || scale > kMaxScale) return Extended{};
  // The digit string (below 10^18) is exact in 64 bits; one rounding for the product or
  // quotient.
  const Extended magnitude = scale >= 0 ? Extended::fromUnsigned(digits) * powerOfTen(scale)
                                        : Extended::fromUnsigned(digits) / powerOfTen(-scale);
  // On an all-zero digit string this is the negative zero of "-0".
  return negative ? -magnitude : magnitude;
}

}  // namespace numeric
