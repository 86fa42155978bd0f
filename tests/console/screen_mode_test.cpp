// SPDX-License-Identifier: MIT
// selectScreenMode, setColours, fillString, and the break request when printing.
#include <string>

#include "console/keyboard.h"
#include "tests/support/console_fixture.h"

namespace {

using console::Cell;
using testing_support::ConsoleTest;
using testing_support::FakePlatform;

TEST(ScreenModeTest, SwitchingOnClearsAndResetsPaletteAndCursor) {
  FakePlatform platform;
  console::Console console(platform);
  console::startProgram(console);
  // The marked cell and the moved cursor make an old picture, so the checks below fail if the
  // switch leaves either alone.
  console.screen.at(3, 3).code = 'x';
  console.screen.cursorRow = 7;
  console::selectScreenMode(console, console::kTextMode);
  EXPECT_TRUE(platform.inTextMode);
  EXPECT_EQ(console.screen.at(3, 3), Cell{});
  EXPECT_EQ(console.screen.palette, console::kDefaultPalette);
  EXPECT_EQ(console.screen.cursorRow, 1);
  EXPECT_EQ(console.screen.textColour, 15);
  console::setColours(console, 7, 1);
  EXPECT_EQ(console.screen.textColour, 7);
  // The background 1 went into palette entry 0, which now shows blue, while entries 6 and 7 still
  // give brown and light grey.
  EXPECT_EQ(console::toRgb(console.screen.palette[0]), (console::Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(console::toRgb(console.screen.palette[7]), (console::Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(console::toRgb(console.screen.palette[6]), (console::Rgb{0xAA, 0x55, 0x00}));
}

TEST(ScreenModeTest, AlreadyInTheModeKeepsPictureAndCursor) {
  FakePlatform platform;
  platform.textModeAtStart = true;
  console::Console console(platform);
  console::startProgram(console);
  console.screen.at(3, 3).code = 'x';
  console.screen.cursorRow = 7;
  // Set to 2 so that the 15 below proves the text colour is reset even when picture and cursor are
  // kept.
  console.screen.textColour = 2;
  console::selectScreenMode(console, console::kTextMode);
  EXPECT_EQ(console.screen.at(3, 3).code, 'x');
  EXPECT_EQ(console.screen.cursorRow, 7);
  EXPECT_EQ(console.screen.textColour, 15);
}

TEST(ScreenModeTest, DisplayWithoutTheModeStopsWithError5At12) {
  FakePlatform platform;
  platform.textModeAvailable = false;
  console::Console console(platform);
  console::startProgram(console);
  try {
    console::selectScreenMode(console, console::kTextMode);
    FAIL() << "the program went on";
  } catch (const console::ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_EQ(end.errorReport, "Error 5  at pgm-ctr: 12");
  }
  EXPECT_FALSE(platform.finalPicture.has_value());  // the start display was never left
  EXPECT_EQ(testing_support::rowText(console.screen, 2), "Error 5  at pgm-ctr: 12");
  // Colour 7 here, against the 15 in StopWithErrorTest: this report is on the display of the
  // start, whose mode was not changed.
  EXPECT_EQ(console.screen.at(2, 1).colour, 7);
}

class ColoursTest : public ConsoleTest {};

TEST_F(ColoursTest, MasksAndRecoloursTheWholeBackgroundAtOnce) {
  console::printText(console, "old");
  // High bits are dropped: 0x1C keeps its low four bits, 0x0C or 12, and 0x47 becomes 7. The
  // background goes into palette entry 0, and the cells hold the entry's number 0 rather than a
  // colour, so text already printed gets the new background without its cells being rewritten.
  console::setColours(console, 0x1C, 0x47);
  EXPECT_EQ(console.screen.textColour, 0x0C);
  EXPECT_EQ(console.screen.palette[0], 0x07);
  EXPECT_EQ(console.screen.palette[1], 0x01);
  EXPECT_EQ(console.screen.borderColour, 0x00);
  EXPECT_EQ(console.screen.at(1, 1), (Cell{'o', 7, 0}));  // keeps its colour
  console::printText(console, "new");
  EXPECT_EQ(console.screen.at(1, 4), (Cell{'n', 12, 0}));
}

class FillStringTest : public ConsoleTest {};

TEST_F(FillStringTest, RepeatsTheFirstByte) {
  EXPECT_EQ(console::fillString(console, 0, "\xCD"), "");
  EXPECT_EQ(console::fillString(console, 3, "ab"), "aaa");
  EXPECT_EQ(console::fillString(console, 26, "\xCD"), std::string(26, '\xCD'));
}

TEST_F(FillStringTest, NegativeCountOrEmptySourceIsError5) {
  // The unary plus turns each captureless lambda into a plain function pointer; without it the two
  // would have different types and the braced list could not be deduced.
  for (auto call : {+[](console::Console& c) { console::fillString(c, -1, "x"); },
                    +[](console::Console& c) { console::fillString(c, 5, ""); }}) {
    const auto end = endOf([&] { call(console); });
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->errorReport, "Error 5  at pgm-ctr: 0");
  }
}

class BreakWhenPrintingTest : public ConsoleTest {};

TEST_F(BreakWhenPrintingTest, PrintTextAndPrintNumberEndTheProgramWithoutPrinting) {
  for (bool number : {false, true}) {
    // The key typed before the break must go as well: after the end the queue is empty and the
    // request is cleared, so both rounds start with the same keyboard state.
    console.keyboard.pressKey(console::KeyPress::character('a'));
    console.keyboard.pressBreak();
    const auto end = endOf([&] {
      if (number) {
        console::printNumber(console, numeric::Single(5.0f));
      } else {
        console::printText(console, "text");
      }
    });
    ASSERT_TRUE(end.has_value());
    // A break is a normal end, with status 0 and no report, where an error gives status 1.
    EXPECT_EQ(end->exitStatus, 0);
    EXPECT_EQ(end->errorReport, "");
    EXPECT_TRUE(console.keyboard.empty());
    EXPECT_FALSE(console.keyboard.breakRequested());
    ASSERT_TRUE(platform.finalPicture.has_value());
    EXPECT_EQ(testing_support::rowText(*platform.finalPicture, 1), "");
  }
}

TEST_F(BreakWhenPrintingTest, LayoutOperationsDoNotLookAtTheBreakRequest) {
  console.keyboard.pressBreak();
  // These three calls run outside endOf, so an end thrown by one of them would fail the test. The
  // request has to outlast them.
  console::tabTo(console, 10);
  console::nextZone(console);
  console::newLine(console);
  EXPECT_TRUE(console.keyboard.breakRequested());
}

}  // namespace
