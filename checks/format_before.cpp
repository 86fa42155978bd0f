// SPDX-License-Identifier: MIT
// The number formatting of the program before it went through std::to_chars: the exact
// decimal of a single worked out in a big number of its own. The long check compares the
// two over many values.
#include "checks/format_before.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace checks::before {

namespace {

// A decimal value as its digits and the place of its point: value = 0.d1d2d3... x 10^point.
// 52.5 is {"525", 2}; 0.05 held as 0.0500000007... is {"500000007...", -1}.
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // no leading and no trailing zeros; empty for zero
  int point = 0;       // number of digits in front of the point; negative for leading zeros
};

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

void dropTrailingZeros(std::string& digits) {
  const auto last = digits.find_last_not_of('0');
  digits.erase(last == std::string::npos ? 0 : last + 1);
}

// The exact decimal value of a finite float. The float is m x 2^e with an integer m below
// 2^24; for e < 0 that is m x 5^-e / 10^-e, so the digits are those of an integer either way.
DecimalDigits exactDigits(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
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

constexpr std::size_t kSignificantDigits = 16;

// What formatNumber shows of a finite value: the exact value held, to 16 significant digits.
DecimalDigits shownDigits(float value) {
  return roundToSignificant(exactDigits(value), kSignificantDigits);
}

// The magnitude part of formatNumber. Whole numbers below 10^16 have at most 16 digits, so
// they come out in full here without a rule of their own.
std::string layOutMagnitude(const DecimalDigits& number) {
  const std::string& digits = number.digits;
  if (digits.empty()) return "0";
  const int power = number.point - 1;  // 10^power <= value < 10^(power + 1)
  std::string text;
  if (power >= -1 && power <= 15) {
    const auto integerCount = static_cast<std::size_t>(number.point);
    if (integerCount >= digits.size()) {
      text = digits;
      text.append(integerCount - digits.size(), '0');
    } else {
      text = digits.substr(0, integerCount) + "." + digits.substr(integerCount);
    }
  } else {
    text = digits.substr(0, 1);
    if (digits.size() > 1) {
      text += '.';
      text += digits.substr(1);
    }
    const std::string magnitude = std::to_string(std::abs(power));
    text += power < 0 ? "E-" : "E+";
    text.append(3 - magnitude.size(), '0');
    text += magnitude;
  }
  return text;
}

// One run of field characters, read from left to right.
struct NumberField {
  int width = 0;             // every character of the run counts one position
  int integerPositions = 0;  // "#" before the point, every "*" and "$", "," before the point
  int decimals = 0;          // "#" behind the first "."
  bool leadingPlus = false;
  char trailingSign = 0;  // 0 for none, '+' or '-'
  char fillCharacter = ' ';
  bool currencySign = false;
  bool groupThousands = false;
};

bool isFieldCharacter(char c) {
  switch (c) {
    case '#':
    case '.':
    case '+':
    case '-':
    case '*':
    case '$':
    case ',':
    case '^':
      return true;
    default:
      return false;
  }
}

// A "." starts a field only in front of a "#", so that "a. b" stays text.
bool isFieldStart(std::string_view text, std::size_t position) {
  const char c = text[position];
  if (c == '.') return position + 1 < text.size() && text[position + 1] == '#';
  return isFieldCharacter(c);
}

// Appends the literal text from `position` up to the next field start or the end of the
// template and returns where it stopped. "_" stands for the character behind it.
std::size_t appendLiteral(std::string_view text, std::size_t position, std::string& piece) {
  while (position < text.size() && !isFieldStart(text, position)) {
    if (text[position] == '_') {
      if (position + 1 < text.size()) piece += text[position + 1];
      position += 2;
    } else {
      piece += text[position];
      ++position;
    }
  }
  return std::min(position, text.size());
}

// "^" is not given an exponent form: it is a free position like the "-" in front of
// "-##.#", widening the field by one.
NumberField parseField(std::string_view run) {
  NumberField field;
  field.width = static_cast<int>(run.size());
  bool afterPoint = false;
  bool afterIntegerPosition = false;
  for (const char c : run) {
    switch (c) {
      case '#':
        if (afterPoint) {
          ++field.decimals;
        } else {
          ++field.integerPositions;
          afterIntegerPosition = true;
        }
        break;
      case '.':
        afterPoint = true;
        break;
      case '+':
        if (afterPoint || afterIntegerPosition) {
          field.trailingSign = '+';
        } else {
          field.leadingPlus = true;
        }
        break;
      case '-':
        if (afterPoint || afterIntegerPosition) field.trailingSign = '-';
        break;
      case '*':
        ++field.integerPositions;
        afterIntegerPosition = true;
        field.fillCharacter = '*';
        break;
      case '$':
        ++field.integerPositions;
        afterIntegerPosition = true;
        field.currencySign = true;
        break;
      case ',':
        if (!afterPoint) {
          ++field.integerPositions;
          afterIntegerPosition = true;
          field.groupThousands = true;
        }
        break;
      default:  // "^"
        break;
    }
  }
  return field;
}

// The digits of the number text in plain positional form: 0.05 (" 5.000000074505806E-002 ")
// has no integer digit and the decimals "05000000074505806"; zero (" 0 ") has the integer
// digit "0". A value under 1E-36 (an exponent below -36) counts as zero, not negative.
struct PlainDigits {
  bool negative = false;
  std::string integer;
  std::string decimals;
};

PlainDigits plainDigits(float value) {
  const DecimalDigits number = shownDigits(value);
  PlainDigits plain;
  if (number.digits.empty() || number.point - 1 < -36) {
    plain.integer = "0";
    return plain;
  }
  plain.negative = number.negative;
  const std::string& digits = number.digits;
  if (number.point <= 0) {
    plain.decimals = std::string(static_cast<std::size_t>(-number.point), '0') + digits;
  } else {
    const auto integerCount = static_cast<std::size_t>(number.point);
    plain.integer = digits.substr(0, std::min(integerCount, digits.size()));
    if (integerCount > digits.size()) plain.integer.append(integerCount - digits.size(), '0');
    if (integerCount < digits.size()) plain.decimals = digits.substr(integerCount);
  }
  return plain;
}

// Rounds half up on the digits (away from zero, since the sign is apart): 99.96 to one
// decimal is 100.0, -0.04 is -0.0.
void roundToDecimals(PlainDigits& plain, std::size_t decimals) {
  if (plain.decimals.size() <= decimals) {
    plain.decimals.append(decimals - plain.decimals.size(), '0');
    return;
  }
  const bool roundUp = plain.decimals[decimals] >= '5';
  std::string all = plain.integer + plain.decimals.substr(0, decimals);
  std::size_t integerCount = plain.integer.size();
  if (roundUp) {
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
      all.insert(all.begin(), '1');
      ++integerCount;
    } else {
      ++all[i - 1];
    }
  }
  plain.integer = all.substr(0, integerCount);
  plain.decimals = all.substr(integerCount);
}

std::string groupedByThousands(const std::string& integer) {
  std::string result;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) result += ',';
    result += integer[i];
  }
  return result;
}

// What stands in place of a field the value does not fit: "%" and the whole number text,
// its trailing blank included, its leading blank not.
std::string overflowText(float value) {
  std::string text = formatNumber(value);
  if (text.front() == ' ') text.erase(0, 1);
  return "%" + text;
}

std::string formatField(const NumberField& field, float value) {
  if (!std::isfinite(value)) return overflowText(value);
  PlainDigits plain = plainDigits(value);
  roundToDecimals(plain, static_cast<std::size_t>(field.decimals));
  if (plain.integer.size() > static_cast<std::size_t>(field.integerPositions)) {
    return overflowText(value);
  }

  std::string text = plain.integer;
  if (text.empty() && field.integerPositions > 0) text += '0';
  if (field.groupThousands) text = groupedByThousands(text);
  if (field.decimals > 0) {
    text += '.';
    text += plain.decimals;
  }
  if (field.trailingSign != 0) {
    text += plain.negative ? '-' : (field.trailingSign == '+' ? '+' : ' ');
  } else if (plain.negative) {
    text.insert(0, 1, '-');
  } else if (field.leadingPlus) {
    text.insert(0, 1, '+');
  }
  if (field.currencySign) text.insert(0, 1, '$');

  const auto width = static_cast<std::size_t>(field.width);
  if (text.size() > width) return overflowText(value);
  text.insert(0, width - text.size(), field.fillCharacter);
  return text;
}

}  // namespace

// Infinities and not-a-number never reach the screen this way (printNumber stops with
// error 6 first); they read " Inf ", "-Inf " and " NaN ".
std::string formatNumber(float value) {
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return value < 0.0f ? "-Inf " : " Inf ";
  const DecimalDigits number = shownDigits(value);
  std::string text(1, number.negative ? '-' : ' ');
  text += layOutMagnitude(number);
  text += ' ';
  return text;
}

// A template without any field is all literal text: each value gets the whole template as
// its piece, and the value itself is not shown.
std::string formatUsingItem(numeric::UsingTemplate& state, float value) {
  const std::string_view text = state.templateText;
  std::string piece;
  const std::size_t fieldStart = appendLiteral(text, state.scanPosition, piece);
  if (fieldStart == text.size()) {
    state.scanPosition = 0;
    return piece;
  }

  std::size_t fieldEnd = fieldStart;
  while (fieldEnd < text.size() && isFieldCharacter(text[fieldEnd])) ++fieldEnd;
  piece += formatField(parseField(text.substr(fieldStart, fieldEnd - fieldStart)), value);

  const std::size_t next = fieldEnd == text.size() ? 0 : appendLiteral(text, fieldEnd, piece);
  state.scanPosition = next == text.size() ? 0 : next;
  return piece;
}

}  // namespace checks::before
