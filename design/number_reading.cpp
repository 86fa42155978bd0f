// SPDX-License-Identifier: MIT
#include "design/number_reading.h"

#include <cctype>
#include <cmath>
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
  if (quantity == Quantity::Resistance || quantity == Quantity::Power) {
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
  return value;
}

// A power in dBm or dBW beyond the double range is no number either.
std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> readQuantity(std::string_view text, Quantity quantity) {
  text = trim(text);
  switch (quantity) {
    case Quantity::Resistance:
      if (!takeSuffix(text, "\xCE\xA9") && !takeSuffix(text, "\xE2\x84\xA6") &&
          !takeSuffix(text, "ohms")) {
        takeSuffix(text, "ohm");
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
    case Quantity::Factor:
      break;
  }
  if (text.empty()) return std::nullopt;
  return readNumber(text, quantity);
}

}  // namespace design
