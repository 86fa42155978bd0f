// SPDX-License-Identifier: MIT
#include "numeric/number_format.h"

#include <algorithm>
#include <cmath>

#include "numeric/decimal_digits.h"

namespace numeric {

namespace {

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
std::string formatUsingItem(UsingTemplate& state, float value) {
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

}  // namespace numeric
