// SPDX-License-Identifier: MIT
// printUsing on the screen: the pieces of formatUsingItem printed one by one, and the
// template's length checked before anything is printed.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "tests/support/console_fixture.h"

namespace {

constexpr const char* kTeeValues = "##.#      ###.#       ###.#       ###.#";

class PrintUsingTest : public testing_support::ConsoleTest {};

TEST_F(PrintUsingTest, EachPieceIsFittedToTheRowOnItsOwn) {
  moveTo(5, 50);
  console::printUsing(console, kTeeValues,
                      {numeric::Single(10), numeric::Single(-12.3f), numeric::Single(999.94f),
                       numeric::Single(-123.4f)});
  // The third piece does not fit behind the second and starts the next row; the line end of
  // the line is left to the caller.
  EXPECT_EQ(row(5), std::string(49, ' ') + "10.0      -12.3");
  EXPECT_EQ(row(6), "999.9       %-123.4000015258789");
  EXPECT_EQ(cursor(), (testing_support::Position{6, 33}));
}

TEST_F(PrintUsingTest, TemplateOf256BytesStopsWithError5BeforePrinting) {
  moveTo(3, 1);
  const std::string longTemplate = "##.#" + std::string(252, 'x');
  const auto end = endOf([&] { console::printUsing(console, longTemplate, {numeric::Single(1)}); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->errorReport, "Error 5  at pgm-ctr: 0");
  ASSERT_TRUE(platform.finalPicture.has_value());
  EXPECT_EQ(testing_support::rowText(*platform.finalPicture, 3), "");
  EXPECT_EQ(testing_support::rowText(*platform.finalPicture, 4), "Error 5  at pgm-ctr: 0");
}

TEST_F(PrintUsingTest, TemplateOf255BytesIsPrinted) {
  moveTo(3, 1);
  const std::string longestTemplate = "##.#" + std::string(251, 'x');
  EXPECT_FALSE(endOf([&] { console::printUsing(console, longestTemplate, {numeric::Single(1)}); }));
  EXPECT_EQ(row(3), " 1.0" + std::string(76, 'x'));
}

}  // namespace
