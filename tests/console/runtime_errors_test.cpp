// SPDX-License-Identifier: MIT
// The error report and the end of the program.
#include "console/console.h"
#include "tests/support/console_fixture.h"

namespace {

using numeric::ErrorNumber;
using testing_support::ConsoleTest;
using testing_support::FakePlatform;

// A number has a blank on each side and the text after it brings its own, which gives the two
// blanks after 11 and the single one at the end. ProgramEnd's errorReport, checked in the tests
// below, comes without that last blank.
TEST(ErrorReportTextTest, NumbersAreFramedByBlanks) {
  EXPECT_EQ(console::errorReportText(ErrorNumber::DivisionByZero, 1164),
            "Error 11  at pgm-ctr: 1164 ");
  EXPECT_EQ(console::errorReportText(ErrorNumber::InvalidArgument, 12), "Error 5  at pgm-ctr: 12 ");
}

class StopWithErrorTest : public ConsoleTest {};

TEST_F(StopWithErrorTest, ReportOnANewLineInWhiteThenTheEnd) {
  // The entry fills columns 50 to 54, so the report has to open row 10 instead of running on from
  // column 55.
  moveTo(9, 50);
  console::printText(console, "entry");
  console.keyboard.pressKey(console::KeyPress::character('k'));
  const auto end =
      endOf([&] { console::stopWithError(console, ErrorNumber::DivisionByZero, 784); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 1);
  EXPECT_EQ(end->errorReport, "Error 11  at pgm-ctr: 784");
  ASSERT_TRUE(platform.finalPicture.has_value());
  // The reference points into the optional, so the ASSERT above must stay in front of it:
  // dereferencing an empty optional is undefined.
  const console::ScreenState& last = *platform.finalPicture;
  EXPECT_EQ(testing_support::rowText(last, 10), "Error 11  at pgm-ctr: 784");
  EXPECT_EQ(last.at(10, 1).colour, 15);
  EXPECT_EQ(last.at(10, 26).code, ' ');  // the blank behind the position
  EXPECT_EQ(last.at(9, 50).colour, 7);
  EXPECT_EQ(last.cursorRow, 10);
  // The report is 26 characters long with its closing blank, so the cursor rests on column 27.
  EXPECT_EQ(last.cursorColumn, 27);  // no line end after the report
  // The end put the palette back before the display was left.
  EXPECT_EQ(last.palette, console::kDefaultPalette);
  // The report was shown, in the program's colours, before the display of the start came back.
  ASSERT_FALSE(platform.presented.empty());
  EXPECT_EQ(testing_support::rowText(platform.presented.back(), 10), "Error 11  at pgm-ctr: 784");
  EXPECT_EQ(platform.presented.back().palette[0], 0x01);
  EXPECT_FALSE(platform.inTextMode);
  EXPECT_FALSE(platform.watchingBreak);
}

TEST_F(StopWithErrorTest, ReportAfterAPendingLineEndScrolls) {
  moveTo(24, 1);
  console::printText(console, std::string(80, 'x'));
  // Two line ends come before the report: the one left pending by the full row and the report's
  // own. Each scrolls once, so the x row goes from 24 to 23 to 22.
  endOf([&] { console::stopWithError(console, ErrorNumber::Overflow, 640); });
  ASSERT_TRUE(platform.finalPicture.has_value());
  EXPECT_EQ(testing_support::rowText(*platform.finalPicture, 22), std::string(80, 'x'));
  EXPECT_EQ(testing_support::rowText(*platform.finalPicture, 24), "Error 6  at pgm-ctr: 640");
}

TEST_F(StopWithErrorTest, CheckArithmeticReportsThePendingErrorAtItsPosition) {
  // This call must return; a ProgramEnd thrown here, outside endOf, would fail the test.
  console::checkArithmetic(console, 1164);  // nothing pending
  console.arithmetic.record(ErrorNumber::DivisionByZero);
  // The first error recorded is the one kept: division by zero, 11, is reported although overflow,
  // 6, came after it.
  console.arithmetic.record(ErrorNumber::Overflow);
  const auto end = endOf([&] { console::checkArithmetic(console, 1164); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->errorReport, "Error 11  at pgm-ctr: 1164");
}

class EndProgramTest : public ConsoleTest {};

TEST_F(EndProgramTest, LeavesTheDisplayOfTheStartWithStatus0) {
  EXPECT_TRUE(platform.watchingBreak) << "the break key is watched from the start";
  console::printText(console, "results");
  const auto end = endOf([&] { console::endProgram(console); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 0);
  EXPECT_EQ(end->errorReport, "");
  ASSERT_TRUE(platform.finalPicture.has_value());
  EXPECT_EQ(testing_support::rowText(*platform.finalPicture, 1), "results");
  // Switching the mode back cleared the program's picture.
  EXPECT_EQ(testing_support::rowText(console.screen, 1), "");
  EXPECT_FALSE(platform.watchingBreak);
}

TEST(EndProgramInTheSameModeTest, LastScreenStaysInTheDefaultColours) {
  FakePlatform platform;
  // With text mode already on at the start, the end has no mode to switch back, so no final
  // picture is taken and the checks read console.screen itself.
  platform.textModeAtStart = true;
  console::Console console(platform);
  console::startProgram(console);
  console::selectScreenMode(console, console::kTextMode);
  console::setColours(console, 7, 1);
  console::printText(console, "kept");
  try {
    console::stopWithError(console, ErrorNumber::DivisionByZero, 1275);
  } catch (const console::ProgramEnd&) {
  }
  EXPECT_FALSE(platform.finalPicture.has_value());
  EXPECT_EQ(testing_support::rowText(console.screen, 1), "kept");
  EXPECT_EQ(testing_support::rowText(console.screen, 2), "Error 11  at pgm-ctr: 1275");
  // The end undoes setColours, which had put 1 into entry 0, but leaves the printed cells in
  // place.
  EXPECT_EQ(console.screen.palette[0], 0x00);
}

}  // namespace
