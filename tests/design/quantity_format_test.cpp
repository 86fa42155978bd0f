// SPDX-License-Identifier: MIT
#include "design/quantity_format.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(FormatSi, FourFiguresAndAPrefix) {
  struct Case {
    double value;
    std::string text;
  };
  for (const Case& c :
       {Case{247.5, "247.5 Ω"}, Case{1873.2, "1.873 kΩ"}, Case{50, "50 Ω"},
        Case{61.1111, "61.11 Ω"}, Case{0, "0 Ω"}, Case{0.7858, "785.8 mΩ"}, Case{999.96, "1 kΩ"},
        Case{1e6, "1 MΩ"}, Case{2.2e-6, "2.2 µΩ"}, Case{1e15, "1e15 Ω"}, Case{9.9995e14, "1e15 Ω"},
        Case{1.5e16, "1.5e16 Ω"}, Case{2.5e-16, "2.5e-16 Ω"}, Case{123456, "123.5 kΩ"}}) {
    EXPECT_EQ(design::formatSi(c.value, "Ω"), c.text) << c.value;
  }
  EXPECT_EQ(design::formatSi(0.031623, "W"), "31.62 mW");
}

TEST(FormatFigure, PlainDecimals) {
  struct Case {
    double value;
    std::string text;
  };
  for (const Case& c :
       {Case{10.0462, "10.05"}, Case{1.0450, "1.045"}, Case{16.6255, "16.63"},
        Case{5.71948, "5.719"}, Case{6, "6"}, Case{0.001234, "0.001234"}, Case{123400, "123400"},
        Case{16.63, "16.63"}, Case{60.0049, "60"}, Case{1e-9, "0.000000001"},
        Case{1.2346e-300, "1.235e-300"}, Case{2.5e15, "2.5e15"}}) {
    EXPECT_EQ(design::formatFigure(c.value), c.text) << c.value;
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
