// SPDX-License-Identifier: MIT
#include "numeric/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using numeric::formatNumber;
using numeric::formatUsingItem;
using numeric::UsingTemplate;

struct NumberCase {
  float value;
  const char* text;
};

void expectNumberTexts(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatNumber(c.value), c.text);
  }
}

TEST(FormatNumber, ShowsSixteenDigitsOfTheHeldValue) {
  expectNumberTexts({
      {50.0f, " 50 "},
      {75.0f, " 75 "},
      {600.0f, " 600 "},
      {-3.0f, "-3 "},
      {0.0f, " 0 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {52.5f, " 52.5 "},
      {52.3f, " 52.29999923706055 "},
      {0.1f, " .1000000014901161 "},
      {0.05f, " 5.000000074505806E-002 "},
      {1E-5f, " 9.999999747378752E-006 "},
      {1234567.0f, " 1234567 "},
      {12345678.0f, " 12345678 "},
      {1E16f, " 1.000000027256422E+016 "},
      {4.7f, " 4.699999809265137 "},
  });
}

TEST(FormatNumber, NegativeZeroHasABlankSign) {
  EXPECT_EQ(formatNumber(-0.0f), " 0 ");
}

TEST(FormatNumber, WholeNumbersBelowTenToTheSixteenAreShownInFull) {
  expectNumberTexts({
      {16777217.0f, " 16777216 "},                         // held as 2^24
      {123456789.0f, " 123456792 "},                       // the nearest single
      {1125899906842624.0f, " 1125899906842624 "},         // 2^50, 16 digits
      {18014398509481984.0f, " 1.801439850948198E+016 "},  // 2^54, 17 digits
  });
}

TEST(FormatNumber, SeventeenthDigitTiesRoundToEven) {
  expectNumberTexts({
      {std::ldexp(1.0f, -24), " 5.960464477539062E-008 "},  // 5.9604644775390625E-8
      {std::ldexp(3.0f, -23), " 3.576278686523438E-007 "},  // 3.5762786865234375E-7
  });
}

TEST(FormatNumber, ExponentFormDropsFractionZerosButKeepsThreeExponentDigits) {
  expectNumberTexts({
      {0.0625f, " 6.25E-002 "},
      {-0.0625f, "-6.25E-002 "},
      {std::numeric_limits<float>::max(), " 3.402823466385289E+038 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298464324817E-045 "},
  });
}

// The pieces of one printUsing call, as formatUsingItem builds them.
std::vector<std::string> pieces(const std::string& templateText, const std::vector<float>& values) {
  UsingTemplate state{templateText};
  std::vector<std::string> result;
  for (const float value : values) result.push_back(formatUsingItem(state, value));
  return result;
}

std::string line(const std::string& templateText, const std::vector<float>& values) {
  std::string result;
  for (const std::string& piece : pieces(templateText, values)) result += piece;
  return result;
}

struct FieldRow {
  float value;
  const char* twoOne;    // "##.#"
  const char* threeOne;  // "###.#"
  const char* signed21;  // "-##.#"
};

TEST(FormatUsingItem, ApplicationFieldsRoundToOneDecimalOrOverflow) {
  const FieldRow rows[] = {
      {0.0f, " 0.0", "  0.0", "  0.0"},
      {0.04f, " 0.0", "  0.0", "  0.0"},
      {0.05f, " 0.1", "  0.1", "  0.1"},
      {0.35f, " 0.3", "  0.3", "  0.3"},
      {0.96f, " 1.0", "  1.0", "  1.0"},
      {2.25f, " 2.3", "  2.3", "  2.3"},
      {9.96f, "10.0", " 10.0", " 10.0"},
      {20.0f, "20.0", " 20.0", " 20.0"},
      {61.1f, "61.1", " 61.1", " 61.1"},
      {99.95f, "99.9", " 99.9", " 99.9"},
      {99.96f, "%99.95999908447266 ", "100.0", "%99.95999908447266 "},
      {123.4f, "%123.4000015258789 ", "123.4", "%123.4000015258789 "},
      {247.5f, "%247.5 ", "247.5", "%247.5 "},
      {999.95f, "%999.9500122070312 ", "%999.9500122070312 ", "%999.9500122070312 "},
      {-0.04f, "-0.0", " -0.0", " -0.0"},
      {-3.01f, "-3.0", " -3.0", " -3.0"},
      {-9.96f, "%-9.960000038146973 ", "-10.0", "-10.0"},
      {-12.3f, "%-12.30000019073486 ", "-12.3", "-12.3"},
      {-100.0f, "%-100 ", "%-100 ", "%-100 "},
      {1E20f, "%1.000000020040877E+020 ", "%1.000000020040877E+020 ", "%1.000000020040877E+020 "},
      {-1E-37f, " 0.0", "  0.0", "  0.0"},
  };
  for (const FieldRow& row : rows) {
    SCOPED_TRACE(formatNumber(row.value));
    EXPECT_EQ(line("##.#", {row.value}), row.twoOne);
    EXPECT_EQ(line("###.#", {row.value}), row.threeOne);
    EXPECT_EQ(line("-##.#", {row.value}), row.signed21);
  }
}

TEST(FormatUsingItem, TiesAtTheKeptDecimalGoAwayFromZeroOnTheHeldDigits) {
  const NumberCase cases[] = {
      {2.25f, " 2.3"}, {-2.25f, "-2.3"}, {0.05f, " 0.1"}, {0.15f, " 0.2"},
      {0.25f, " 0.3"}, {0.35f, " 0.3"},  {0.45f, " 0.4"}, {0.5f, " 0.5"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(line("##.#", {c.value}), c.text);
  }
}

TEST(FormatUsingItem, OnlyAValueThatRoundsToZeroKeepsItsMinus) {
  const NumberCase cases[] = {
      {-0.0f, " 0.0"},
      {-0.04f, "-0.0"},
      {-1E-36f, "-0.0"},    // exponent -36 still counts
      {-9.9E-37f, " 0.0"},  // exponent -37: counts as zero
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(line("##.#", {c.value}), c.text);
  }
}

// 1E-36 is held as 1.00000003593912982...E-36, shown to 16 digits as 1.000000035939130E-036.
TEST(FormatUsingItem, FortySevenDecimalsShowNothingUnder1EMinus36) {
  const std::string field = "##." + std::string(47, '#');
  EXPECT_EQ(line(field, {7.97e-41f}), " 0." + std::string(47, '0'));
  EXPECT_EQ(line(field, {1E-36f}), " 0." + std::string(35, '0') + "100000003594");
}

struct LineCase {
  const char* templateText;
  std::vector<float> values;
  const char* text;
};

constexpr const char* kAttenuation = "Attenuation      -##.# dB";
constexpr const char* kTeeValues = "##.#      ###.#       ###.#       ###.#";
constexpr const char* kPiValues = "##.#      ###.#        ###.#      ###.#";
constexpr const char* kTeeWatts = "Watts ==== ##.#        ##.#        ##.#";
constexpr const char* kPiWatts = "Watts ==== ##.#         ##.#       ##.#";

TEST(FormatUsingItem, ApplicationLines) {
  const LineCase cases[] = {
      {kAttenuation, {20}, "Attenuation       20.0 dB"},
      {kAttenuation, {6}, "Attenuation        6.0 dB"},
      {kAttenuation, {-3.01f}, "Attenuation       -3.0 dB"},
      {kAttenuation, {-20}, "Attenuation      -20.0 dB"},
      {kAttenuation, {123.4f}, "Attenuation      %123.4000015258789  dB"},
      {kAttenuation, {100}, "Attenuation      %100  dB"},
      {kTeeValues, {20, 40.9f, 10.1f, 40.9f}, "20.0       40.9        10.1        40.9"},
      {kPiValues, {20, 61.1f, 247.5f, 61.1f}, "20.0       61.1        247.5       61.1"},
      {kPiValues, {3, 292.4f, 17.6f, 292.4f}, " 3.0      292.4         17.6      292.4"},
      {kTeeValues, {40, 51, 2500, 51}, "40.0       51.0       %2500         51.0"},
      {kTeeValues,
       {10, -12.3f, 999.94f, -123.4f},
       "10.0      -12.3       999.9       %-123.4000015258789 "},
      {kTeeWatts, {0.1f, 10, 0.9f}, "Watts ====  0.1        10.0         0.9"},
      {kPiWatts, {0.1f, 10, 0.9f}, "Watts ====  0.1         10.0        0.9"},
      {kTeeWatts, {0.8f, 0.2f, 0}, "Watts ====  0.8         0.2         0.0"},
      {kTeeWatts, {-0.5f, -5, -10}, "Watts ==== -0.5        -5.0        %-10 "},
      {kTeeWatts, {-12.3f, 1, 2}, "Watts ==== %-12.30000019073486          1.0         2.0"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(line(c.templateText, c.values), c.text);
  }
}

TEST(FormatUsingItem, EachPieceCarriesTheLiteralTextUpToTheNextField) {
  EXPECT_EQ(pieces(kTeeWatts, {0.1f, 10, 0.9f}),
            (std::vector<std::string>{"Watts ====  0.1        ", "10.0        ", " 0.9"}));
}

TEST(FormatUsingItem, MoreValuesThanFieldsStartTheTemplateAgain) {
  UsingTemplate state{kTeeWatts};
  formatUsingItem(state, 0.1f);
  formatUsingItem(state, 10);
  EXPECT_EQ(formatUsingItem(state, 0.9f), " 0.9");
  EXPECT_EQ(state.scanPosition, 0u);
  EXPECT_EQ(formatUsingItem(state, 5), "Watts ====  5.0        ");
}

TEST(FormatUsingItem, FewerValuesThanFieldsEndBehindTheLastFieldUsed) {
  EXPECT_EQ(line(kTeeValues, {20}), "20.0      ");
}

struct TemplateCase {
  const char* templateText;
  float value;
  const char* text;
};

void expectTemplateTexts(const std::vector<TemplateCase>& cases) {
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(std::string(c.templateText) + " with " + formatNumber(c.value));
    EXPECT_EQ(line(c.templateText, {c.value}), c.text);
  }
}

TEST(FormatUsingItem, SignsCurrencyAndFill) {
  expectTemplateTexts({
      {"+##.#", 5, " +5.0"},
      {"+##.#", -5, " -5.0"},
      {"##.#-", 5, " 5.0 "},
      {"##.#-", -5, " 5.0-"},
      {"##.#+", 5, " 5.0+"},
      {"##.#+", -5, " 5.0-"},
      {"-##.#", -5, " -5.0"},
      {"**#.#", 5, "**5.0"},
      {"**#.#", -5, "*-5.0"},
      {"$##.##", 5.5f, " $5.50"},
      {"$##.##", -5.5f, "$-5.50"},
      {"**$##.##", 5.5f, "***$5.50"},
  });
}

TEST(FormatUsingItem, ThousandsGroupsCountAgainstTheWidth) {
  expectTemplateTexts({
      {"##,###", 12345, "12,345"},
      {"###,###", 1234, "  1,234"},
      {"##,###", 123456, "%123456 "},    // the digits fit, the comma does not
      {"##,###", 1234567, "%1234567 "},  // more digits than positions
      {"##.#,", 5, "  5.0"},             // behind the point "," is a plain position
  });
}

TEST(FormatUsingItem, PointsAndDecimals) {
  expectTemplateTexts({
      {"##.##", 0.5f, " 0.50"},
      {".##", 0.5f, ".50"},  // no integer position: nothing in front of the point
      {".##", 0, "%0 "},     // " 0 " has the integer digit "0", which has no position
      {".##", 0.999f, "%.9990000128746033 "},
      {"##.", 12.5f, " 13"},      // a point without decimals is not printed
      {"#.#.#", 1.25f, " 1.25"},  // a second point only widens the field
      {"###", 0.5f, "  1"},
  });
}

TEST(FormatUsingItem, LiteralText) {
  expectTemplateTexts({
      {"x. ##", 3, "x.  3"},  // a "." not followed by "#" is text
      {"Cost _$##.##", 5.5f, "Cost $ 5.50"},
      {"_#_##", 7, "##7"},
      {"##_", 7, " 7"},  // a final "_" is dropped
  });
}

// "^" has no exponent form here: it only widens the field.
TEST(FormatUsingItem, CaretOnlyWidensTheField) {
  expectTemplateTexts({{"##.#^^^^", 5, "     5.0"}});
}

TEST(FormatUsingItem, TemplateWithoutFieldIsPrintedWholeForEveryValue) {
  EXPECT_EQ(pieces("Watts", {1, 2}), (std::vector<std::string>{"Watts", "Watts"}));
}

TEST(FormatUsingItem, NonFiniteValuesOverflow) {
  expectTemplateTexts({
      {"##.#", std::numeric_limits<float>::infinity(), "%Inf "},
      {"##.#", -std::numeric_limits<float>::infinity(), "%-Inf "},
  });
}

}  // namespace
