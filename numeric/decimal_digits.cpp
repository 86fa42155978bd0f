// SPDX-License-Identifier: MIT
#include "numeric/decimal_digits.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "numeric/bits.h"

namespace numeric {

namespace {

void dropTrailingZeros(std::string& digits) {
  const auto last = digits.find_last_not_of('0');
  digits.erase(last == std::string::npos ? 0 : last + 1);
}

// An unsigned integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint32_t value) {
    limbs_.push_back(value % kBase);
    if (value >= kBase) limbs_.push_back(value / kBase);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  // factor^count, in steps whose product still fits 64 bits.
  void multiplyByPower(std::uint32_t factor, int count, int countPerStep) {
    std::uint32_t step = 1;
    for (int i = 0; i < countPerStep; ++i) step *= factor;
    for (; count >= countPerStep; count -= countPerStep) multiply(step);
    for (; count > 0; --count) multiply(factor);
  }

  std::string text() const {
    std::string result = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      result.append(9 - part.size(), '0');
      result += part;
    }
    return result;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// The exact decimal value of a finite float. The float is m x 2^e with an integer m below
// 2^24; for e < 0 that is m x 5^-e / 10^-e, so the digits are those of an integer either way.
DecimalDigits exactDigits(float value) {
  const std::uint32_t bits = bitsOf(value);
  const int biasedExponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7F'FFFF;
  int exponent = -149;
  if (biasedExponent != 0) {
    mantissa |= 0x80'0000;
    exponent = biasedExponent - 150;
  }

  DecimalDigits result;
  result.negative = value < 0.0f;
  if (mantissa == 0) return result;

  BigDecimal number(mantissa);
  int scale = 0;  // the value is number / 10^scale
  if (exponent >= 0) {
    number.multiplyByPower(2, exponent, 29);
  } else {
    number.multiplyByPower(5, -exponent, 12);
    scale = -exponent;
  }
  result.digits = number.text();
  result.point = static_cast<int>(result.digits.size()) - scale;
  dropTrailingZeros(result.digits);
  return result;
}

// Rounded to `count` significant digits, ties to even.
DecimalDigits roundToSignificant(DecimalDigits number, std::size_t count) {
  std::string& digits = number.digits;
  if (digits.size() <= count) return number;
  const char firstDropped = digits[count];
  // Trailing zeros are gone, so anything behind the first dropped digit is not zero.
  const bool beyondHalf = digits.size() > count + 1;
  const bool lastKeptOdd = (digits[count - 1] - '0') % 2 == 1;
  const bool roundUp = firstDropped > '5' || (firstDropped == '5' && (beyondHalf || lastKeptOdd));
  digits.resize(count);
  if (roundUp) {
    std::size_t i = count;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++number.point;
    } else {
      ++digits[i - 1];
    }
  }
  dropTrailingZeros(digits);
  return number;
}

#if defined(__cpp_lib_to_chars)

DecimalDigits libraryDigits(float value) {
  // "-d.ddddddddddddddde-dd": sign, 16 digits, point, exponent of up to three digits.
  std::array<char, 32> text{};
  const char* end = std::to_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::scientific, kSignificantDigits - 1)
                        .ptr;
  DecimalDigits result;
  result.negative = value < 0.0f;  // -0 reads as zero
  const char* p = text.data();
  if (*p == '-') ++p;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') result.digits += *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  dropTrailingZeros(result.digits);
  result.point = result.digits.empty() ? 0 : exponent + 1;
  return result;
}
#endif

}  // namespace

DecimalDigits exactShownDigits(float value) {
  return roundToSignificant(exactDigits(value), static_cast<std::size_t>(kSignificantDigits));
}

DecimalDigits shownDigits(float value) {
#if defined(__cpp_lib_to_chars)
  return libraryDigits(value);
#else
  return exactShownDigits(value);
#endif
}

}  // namespace numeric
