// SPDX-License-Identifier: MIT
// parseNumber on arbitrary bytes: never crashes, always gives a finite value, and storing it
// either succeeds or records an overflow. Decimal texts are checked against a correctly
// rounded conversion of the same digits and scale.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "numeric/arithmetic.h"
#include "numeric/number_parse.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// What a decimal text says, read by the entry rules: the digit string, the scale and the
// sign, or nothing readable (the result must then be exactly 0).
struct Decimal {
  bool readable = false;
  bool negative = false;
  std::string digits;
  int scale = 0;
};

Decimal readDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  int fraction = 0;
  while (i < text.size() && isDigit(text[i])) d.digits += text[i++];
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++fraction) d.digits += text[i];
  }
  if (d.digits.empty() || d.digits.size() > 18) return d;
  long exponent = 0;
  if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == text.size() || !isDigit(text[i])) return d;
    for (; i < text.size() && isDigit(text[i]); ++i) {
      exponent = exponent * 10 + (text[i] - '0');
      if (exponent > 324) return d;
    }
    if (negativeExponent) exponent = -exponent;
  }
  const long scale = exponent - fraction;
  if (scale < -306 || scale > 306) return d;
  d.scale = static_cast<int>(scale);
  d.readable = true;
  return d;
}

// Exact wherever long double has a 64-bit significand and the 15-bit exponent.
long double asLongDouble(numeric::Extended x) {
  const int exponent =
      (x.biasedExponent() == 0 ? 1 : x.biasedExponent()) - numeric::Extended::kExponentBias - 63;
  const long double magnitude = std::ldexp(static_cast<long double>(x.significand()), exponent);
  return x.negative() ? -magnitude : magnitude;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const numeric::Extended parsed = numeric::parseNumber(text);
  const long double value = asLongDouble(parsed);
  FUZZ_REQUIRE(std::isfinite(value));

  // A character that can continue no number changes nothing, not even the sign of a zero.
  const long double extended = asLongDouble(numeric::parseNumber(text + "x"));
  FUZZ_REQUIRE(extended == value && std::signbit(extended) == std::signbit(value));

  numeric::Arithmetic arithmetic([](numeric::ErrorNumber, numeric::ProgramPosition) {});
  const numeric::Single stored = arithmetic.store(numeric::Real::extended(parsed));
  FUZZ_REQUIRE(std::isfinite(stored.value()));
  if (arithmetic.pending()) {
    FUZZ_REQUIRE(*arithmetic.pending() == numeric::ErrorNumber::Overflow);
    FUZZ_REQUIRE(std::fabs(value) > 3.4028234e38L);
  } else {
    FUZZ_REQUIRE(std::fabs(value) < 3.4028236e38L);
  }

  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first != std::string::npos && text[first] == '&') {
    FUZZ_REQUIRE(value == std::trunc(value) && value >= -32768 && value <= 32767);
    return 0;
  }

  const Decimal decimal = readDecimal(text);
  if (!decimal.readable) {
    FUZZ_REQUIRE(value == 0 && !std::signbit(value));
    return 0;
  }
  FUZZ_REQUIRE(std::signbit(value) == decimal.negative);
  const std::string reference = decimal.digits + "e" + std::to_string(decimal.scale);
  const long double expected = std::strtold(reference.c_str(), nullptr);
  // One rounding of a product or quotient with a power of ten that is itself rounded: within
  // two units in the last of the 64 bits.
  const long double magnitude = std::fabs(value);
  FUZZ_REQUIRE(std::fabs(magnitude - expected) <= std::ldexp(expected, -62));
  return 0;
}
