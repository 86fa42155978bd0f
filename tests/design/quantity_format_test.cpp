// SPDX-License-Identifier: MIT
#include "design/quantity_format.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// A worked-out figure keeps the zeros of its four figures; a given or nominal value drops them.
TEST(FormatSi, FourFiguresAndAPrefix) {
  struct Case {
    double value;
    std::string figure;
    std::string given;
  };
  for (const Case& c : {
           Case{247.5, "247.5 Ω", "247.5 Ω"},
           Case{1873.2, "1.873 kΩ", "1.873 kΩ"},
           Case{50, "50.00 Ω", "50 Ω"},
           Case{61.1111, "61.11 Ω", "61.11 Ω"},
           Case{0, "0 Ω", "0 Ω"},
           Case{0.7858, "785.8 mΩ", "785.8 mΩ"},
           Case{999.96, "1.000 kΩ", "1 kΩ"},
           Case{1e6, "1.000 MΩ", "1 MΩ"},
           Case{2.2e-6, "2.200 µΩ", "2.2 µΩ"},
           Case{1e15, "1.000e15 Ω", "1e15 Ω"},
           Case{9.9995e14, "1.000e15 Ω", "1e15 Ω"},
           Case{1.5e16, "1.500e16 Ω", "1.5e16 Ω"},
           Case{2.5e-16, "2.500e-16 Ω", "2.5e-16 Ω"},
           Case{123456, "123.5 kΩ", "123.5 kΩ"},
           Case{4700, "4.700 kΩ", "4.7 kΩ"},
       }) {
    EXPECT_EQ(design::formatSi(c.value, "Ω"), c.figure) << c.value;
    EXPECT_EQ(design::formatSiGiven(c.value, "Ω"), c.given) << c.value;
  }
  EXPECT_EQ(design::formatSi(0.031623, "W"), "31.62 mW");
  EXPECT_EQ(design::formatSi(0.0100004, "W"), "10.00 mW");
}

TEST(FormatFigure, PlainDecimals) {
  struct Case {
    double value;
    std::string figure;
    std::string given;
  };
  for (const Case& c : {
           Case{10.0462, "10.05", "10.05"},
           Case{10.003, "10.00", "10"},
           Case{1.0006, "1.001", "1.001"},
           Case{1.0004, "1.000", "1"},
           Case{1.0450, "1.045", "1.045"},
           Case{16.6255, "16.63", "16.63"},
           Case{5.71948, "5.719", "5.719"},
           Case{6, "6.000", "6"},
           Case{3.5, "3.500", "3.5"},
           Case{0.001234, "0.001234", "0.001234"},
           Case{0.0012, "0.001200", "0.0012"},
           Case{123400, "123400", "123400"},
           Case{60.0049, "60.00", "60"},
           Case{-0.5, "-0.5000", "-0.5"},
           Case{1e-9, "0.000000001000", "0.000000001"},
           Case{1.2346e-300, "1.235e-300", "1.235e-300"},
           Case{2.5e15, "2.500e15", "2.5e15"},
       }) {
    EXPECT_EQ(design::formatFigure(c.value), c.figure) << c.value;
    EXPECT_EQ(design::formatGiven(c.value), c.given) << c.value;
  }
}

TEST(FormatSiApart, InFullOnlyWhenFourFiguresShowTwoValuesAlike) {
  using Texts = std::pair<std::string, std::string>;
  EXPECT_EQ(design::formatSiApart(50, 50.000001, "Ω"), Texts("50 Ω", "50.000001 Ω"));
  EXPECT_EQ(design::formatSiApart(50, 75, "Ω"), Texts("50 Ω", "75 Ω"));
  EXPECT_EQ(design::formatSiApart(4700, 4700, "Ω"), Texts("4.7 kΩ", "4.7 kΩ"));
}

TEST(DisplayWidth, CountsCharactersNotBytes) {
  EXPECT_EQ(design::displayWidth("247.5 Ω"), 7u);
  EXPECT_EQ(design::displayWidth("o────┬"), 6u);
  EXPECT_EQ(design::displayWidth("∞"), 1u);
}

}  // namespace
