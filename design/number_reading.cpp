// SPDX-License-Identifier: MIT
#include "design/number_reading.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "pads/portable_math.h"

namespace design {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i]))) {
      return false;
    }
  }
  return true;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && endsWithNoCase(a, b);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Takes `suffix` (any case) off the end of `text` when it is there.
bool takeSuffix(std::string_view& text, std::string_view suffix) {
  if (!endsWithNoCase(text, suffix)) return false;
  text.remove_suffix(suffix.size());
  text = trim(text);
  return true;
}

// The power of ten of an SI prefix at the start of `text`, and how many bytes it takes.
struct Prefix {
  int exponent;
  std::size_t length;
};
std::optional<Prefix> prefixAt(std::string_view text, Quantity quantity) {
  if (text.empty()) return std::nullopt;
  if (text.starts_with("\xC2\xB5") || text.starts_with("\xCE\xBC")) return Prefix{-6, 2};  // µ μ
  switch (text[0]) {
    case 'f':
      if (quantity == Quantity::Inductance || quantity == Quantity::Capacitance) {
        return Prefix{-15, 1};
      }
      return std::nullopt;
    case 'p':
      return Prefix{-12, 1};
    case 'n':
      return Prefix{-9, 1};
    case 'u':
      return Prefix{-6, 1};
    case 'm':
      return Prefix{-3, 1};
    case 'k':
    case 'K':
      return Prefix{3, 1};
    case 'M':
      return Prefix{6, 1};
    case 'G':
      return Prefix{9, 1};
    case 'T':
      return Prefix{12, 1};
    case 'R':
    case 'r':
      // In a resistor code R stands for the decimal point: 2R2, R47.
      if (quantity == Quantity::Resistance) return Prefix{0, 1};
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Whether a value of the quantity may carry an SI prefix: 4.7k, 250m, 0.4n.
bool takesPrefix(Quantity quantity) {
  return quantity == Quantity::Resistance || quantity == Quantity::Power ||
         quantity == Quantity::Inductance || quantity == Quantity::Capacitance ||
         quantity == Quantity::Frequency;
}

std::string takeDigits(std::string_view& text) {
  std::size_t n = 0;
  while (n < text.size() && isDigit(text[n])) ++n;
  std::string digits(text.substr(0, n));
  text.remove_prefix(n);
  return digits;
}

// Sign, digits, a point or a comma and more digits, an exponent; then, for resistances and
// powers, a prefix, which in a resistor code stands where the point would be (4k7, 1M5, 2R2,
// R47). The digits are gathered for strtod, which reads them exactly.
std::optional<double> readNumber(std::string_view text, Quantity quantity) {
  std::string number;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    number += text[0];
    text.remove_prefix(1);
  }
  std::string whole = takeDigits(text);
  std::string fraction;
  bool point = false;
  if (!text.empty() && (text[0] == '.' || text[0] == ',')) {
    text.remove_prefix(1);
    point = true;
    fraction = takeDigits(text);
  }
  std::string exponent;
  if (!(whole.empty() && fraction.empty()) && text.size() >= 2 &&
      (text[0] == 'e' || text[0] == 'E')) {
    std::string_view rest = text.substr(1);
    std::string sign;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
      sign = rest[0];
      rest.remove_prefix(1);
    }
    const std::string digits = takeDigits(rest);
    if (!digits.empty()) {
      exponent = "e" + sign + digits;
      text = rest;
    }
  }
  int prefixExponent = 0;
  if (takesPrefix(quantity)) {
    if (const std::optional<Prefix> prefix = prefixAt(text, quantity)) {
      text.remove_prefix(prefix->length);
      prefixExponent = prefix->exponent;
      if (!point && exponent.empty()) fraction = takeDigits(text);
    }
  }
  if (!text.empty() || (whole.empty() && fraction.empty())) return std::nullopt;
  number += (whole.empty() ? "0" : whole) + "." + fraction + exponent;
  const double mantissa = std::strtod(number.c_str(), nullptr);
  const double value = prefixExponent >= 0 ? mantissa * pads::powerOfTen(prefixExponent)
                                           : mantissa / pads::powerOfTen(-prefixExponent);
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0 && (whole + fraction).find_first_not_of('0') != std::string::npos) {
    return std::copysign(std::numeric_limits<double>::denorm_min(), mantissa);
  }
  return value;
}

// A power in dBm or dBW beyond the double range is no number either; one too small for a
// double is the smallest above 0.
std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return std::numeric_limits<double>::denorm_min();
  return value;
}

}  // namespace

std::optional<CommaReadings> commaReadings(std::string_view text) {
  text = trim(text);
  std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t comma = start;
  while (comma < text.size() && isDigit(text[comma])) ++comma;
  const std::size_t wholeDigits = comma - start;
  if (wholeDigits < 1 || wholeDigits > 3 || text[start] == '0' || comma >= text.size() ||
      text[comma] != ',') {
    return std::nullopt;
  }
  std::size_t end = comma + 1;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end - comma - 1 != 3) return std::nullopt;
  const std::string_view before = text.substr(0, comma);
  const std::string_view digits = text.substr(comma + 1, 3);
  const std::string_view after = text.substr(end);
  // The decimals without their trailing zeros, but at least one: 1,000 is 1.0, 1,250 1.25.
  const std::size_t kept = digits.find_last_not_of('0');
  const std::string_view decimals = digits.substr(0, kept == std::string_view::npos ? 1 : kept + 1);
  CommaReadings readings;
  readings.thousands = std::string(before) + std::string(digits) + std::string(after);
  readings.decimal = std::string(before) + "." + std::string(decimals) + std::string(after);
  return readings;
}

bool isUnitWord(std::string_view word, Quantity quantity) {
  static constexpr std::string_view kOhms[] = {"\xCE\xA9", "\xE2\x84\xA6", "ohm", "ohms", "R"};
  static constexpr std::string_view kWatts[] = {"W", "dBm", "dBW"};
  static constexpr std::string_view kDecibels[] = {"dB"};
  static constexpr std::string_view kPercent[] = {"%"};
  static constexpr std::string_view kHenries[] = {"H"};
  static constexpr std::string_view kFarads[] = {"F"};
  static constexpr std::string_view kHertz[] = {"Hz"};
  static constexpr std::string_view kCelsius[] = {"\u00B0C", "C"};
  std::span<const std::string_view> units;
  if (quantity == Quantity::Inductance) units = kHenries;
  if (quantity == Quantity::Capacitance) units = kFarads;
  if (quantity == Quantity::Frequency) units = kHertz;
  if (quantity == Quantity::Temperature) units = kCelsius;
  if (quantity == Quantity::Resistance) units = kOhms;
  if (quantity == Quantity::Power) units = kWatts;
  if (quantity == Quantity::Loss) units = kDecibels;
  if (quantity == Quantity::Percent) units = kPercent;
  for (const std::string_view unit : units) {
    if (equalNoCase(word, unit)) return true;
  }
  return false;
}

bool isPrefixedUnitWord(std::string_view word, Quantity quantity) {
  if (!takesPrefix(quantity)) return false;
  // R after a prefix would be a resistor code (kR), not a unit; dBm and dBW take no prefix.
  if (word.empty() || word[0] == 'R' || word[0] == 'r') return false;
  const std::optional<Prefix> prefix = prefixAt(word, quantity);
  if (!prefix) return false;
  const std::string_view unit = word.substr(prefix->length);
  if (quantity == Quantity::Power) return equalNoCase(unit, "W");
  if (quantity != Quantity::Resistance) return isUnitWord(unit, quantity);
  return unit != "R" && unit != "r" && isUnitWord(unit, quantity);
}

std::optional<double> readQuantity(std::string_view text, Quantity quantity) {
  text = trim(text);
  if (commaReadings(text)) return std::nullopt;
  switch (quantity) {
    case Quantity::Resistance:
      // R after a space is the unit; run into the digits it is the point of a code (2R2).
      if (!takeSuffix(text, "\xCE\xA9") && !takeSuffix(text, "\xE2\x84\xA6") &&
          !takeSuffix(text, "ohms") && !takeSuffix(text, "ohm")) {
        takeSuffix(text, " R");
      }
      break;
    case Quantity::Power:
      if (takeSuffix(text, "dBm")) {
        const std::optional<double> dbm = readNumber(text, Quantity::Factor);
        if (!dbm) return std::nullopt;
        return finite(pads::powerOfTen((*dbm - 30) / 10));
      }
      if (takeSuffix(text, "dBW")) {
        const std::optional<double> dbw = readNumber(text, Quantity::Factor);
        if (!dbw) return std::nullopt;
        return finite(pads::powerOfTen(*dbw / 10));
      }
      // W, but not the M of megawatts' MW read as a unit: only a trailing W or w goes.
      takeSuffix(text, "W");
      break;
    case Quantity::Loss:
      takeSuffix(text, "dB");
      break;
    case Quantity::Percent:
      takeSuffix(text, "%");
      break;
    // H and F in capitals only: a lowercase f is femto (50f is 50 fF).
    case Quantity::Inductance:
      if (text.ends_with('H')) takeSuffix(text, "H");
      break;
    case Quantity::Capacitance:
      if (text.ends_with('F')) takeSuffix(text, "F");
      break;
    case Quantity::Frequency:
      takeSuffix(text, "Hz");
      break;
    case Quantity::Temperature:
      if (!takeSuffix(text, "\u00B0C")) takeSuffix(text, "C");
      break;
    case Quantity::Factor:
      break;
  }
  if (text.empty()) return std::nullopt;
  return readNumber(text, quantity);
}

}  // namespace design
