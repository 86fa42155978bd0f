// SPDX-License-Identifier: MIT
#include "design/shortest_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "design/shortest_decimal_detail.h"

namespace {

TEST(ShortestDecimal, LaidOutAsTheCppLibraryLaysOutADouble) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {
           Case{50, "50"},
           Case{247.5, "247.5"},
           Case{0.1, "0.1"},
           Case{-2.5, "-2.5"},
           Case{0.0, "0"},
           Case{-0.0, "-0"},
           Case{1e21, "1e+21"},
           Case{1.5e-7, "1.5e-07"},
           Case{0.001, "0.001"},
           Case{123456789012345.0, "123456789012345"},
           // 0.1 + 0.2 needs all 17 digits.
           Case{0.1 + 0.2, "0.30000000000000004"},
           // 1e23 is held as 99999999999999991611392, whose shortest decimal is 1e23.
           Case{1e23, "1e+23"},
           Case{1e-300, "1e-300"},
           Case{INFINITY, "inf"},
           Case{-INFINITY, "-inf"},
       }) {
    EXPECT_EQ(design::shortestDecimal(c.value), c.text) << c.text;
  }
}

// Past 2^53 a whole number is its shortest digits and zeros on every build: 2^60 is
// 1152921504606846976, and 1.152921504606847e18 (24 away, within half its spacing of 256)
// is the first decimal of 16 digits that reads back, where 15 are 3024 away.
TEST(ShortestDecimal, WholeNumbersPast2To53EndInZeros) {
  EXPECT_EQ(design::shortestDecimal(std::ldexp(1.0, 60)), "1152921504606847000");
  const design::DecimalDigits d = design::shortestDigits(std::ldexp(1.0, 60));
  EXPECT_EQ(d.digits, "1152921504606847");
  EXPECT_EQ(d.exponent, 3);
}

// The search that a build without the library's shortest conversion uses, against that
// conversion in scientific form over random doubles of every magnitude: the same digits and
// power always; and the text the same as the library's plain form but for whole numbers past
// 2^53, which it writes out in full.
TEST(ShortestDecimal, TheDigitsOfTheLibrarysShortestConversion) {
  std::mt19937_64 bits(25);
  int differ = 0;
  for (int i = 0; i < 50000; ++i) {
    // Every bit pattern alike, then the figures a design prints (0.001 to 10^6, most of
    // them 17 digits, some of 15 or fewer), then subnormals, whose precision is less.
    std::uint64_t pattern = bits();
    if (i % 3 == 1) {
      const double figure = std::ldexp(static_cast<double>(pattern >> 11), -53) * 1e6;
      pattern = std::bit_cast<std::uint64_t>(i % 2 == 0 ? figure : std::round(figure * 4) / 4);
    } else if (i % 3 == 2) {
      pattern >>= 12;
    }
    double value;
    std::memcpy(&value, &pattern, sizeof value);
    if (!std::isfinite(value)) continue;
    char text[64];
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    const std::string scientific(static_cast<const char*>(text), end);
    const std::string mantissa = scientific.substr(0, scientific.find('e'));
    std::string digits;
    for (const char c : mantissa) {
      if (c >= '0' && c <= '9') digits += c;
    }
    const int power = std::stoi(scientific.substr(scientific.find('e') + 1));
    const design::DecimalDigits searched = design::detail::searchedShortestDigits(value);
    if (searched.digits != digits ||
        searched.exponent != power - static_cast<int>(digits.size()) + 1) {
      ++differ;
    }
    const char* plainEnd = std::to_chars(text, text + sizeof text, value).ptr;
    const std::string plain(static_cast<const char*>(text), plainEnd);
    if (std::fabs(value) < 0x1p53 || plain.find_first_of(".e") != std::string::npos) {
      EXPECT_EQ(design::shortestDecimal(value), plain);
    }
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
