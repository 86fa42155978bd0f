// SPDX-License-Identifier: MIT
// The built program's window on a virtual X display: keys typed with xdotool, the window's
// picture taken with ImageMagick and checked cell by cell against the headless console's
// screen for the same keys, colours exact. A test that cannot get its display or its tools
// fails.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/code_page_437.h"
#include "tests/app/dialogue_fixture.h"
#include "tests/support/xvfb_display.h"
#include "window/font.h"
#include "window/renderer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::XvfbDisplay;

std::string binary() {
  const char* path = std::getenv("ATTENUATOR_BINARY");
  return path ? path : "";
}

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, row by row
};

// The window's picture through ImageMagick, as a binary PPM.
Screenshot takeScreenshot(const XvfbDisplay& display, const std::string& window) {
  const std::string ppm = display.run("import -window " + window + " -depth 8 ppm:-");
  Screenshot shot;
  std::istringstream in(ppm);
  std::string magic;
  int maximum = 0;
  if (!(in >> magic >> shot.width >> shot.height >> maximum) || magic != "P6" || maximum != 255) {
    return {};
  }
  in.get();  // the one white-space byte before the pixels
  const std::size_t offset = static_cast<std::size_t>(in.tellg());
  const std::size_t count = static_cast<std::size_t>(shot.width) * shot.height;
  if (ppm.size() < offset + 3 * count) return {};
  shot.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = [&](int k) { return static_cast<std::uint8_t>(ppm[offset + 3 * i + k]); };
    shot.pixels[i] =
        0xFF000000u | std::uint32_t{byte(0)} << 16 | std::uint32_t{byte(1)} << 8 | byte(2);
  }
  return shot;
}

// The picture the screen model should give, in colours.
std::vector<std::uint32_t> expectedPixels(const console::ScreenState& screen) {
  static const window::Font font = window::loadSystemFont();
  window::Picture picture;
  window::renderPicture(screen, font, picture);
  std::vector<std::uint32_t> pixels(picture.size());
  window::colourPicture(picture, window::paletteColours(screen.palette), pixels.data());
  return pixels;
}

// The cells whose pixels differ, as "row 3, column 10 ('A')"; empty when the picture matches.
std::string differingCells(const Screenshot& shot, const console::ScreenState& screen) {
  if (shot.width != window::kPictureWidth || shot.height != window::kPictureHeight) {
    return "a picture of " + std::to_string(shot.width) + " x " + std::to_string(shot.height);
  }
  const std::vector<std::uint32_t> expected = expectedPixels(screen);
  std::string cells;
  int count = 0;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      bool same = true;
      for (int y = 0; y < window::kGlyphHeight && same; ++y) {
        for (int x = 0; x < window::kGlyphWidth && same; ++x) {
          const std::size_t i = static_cast<std::size_t>(((row - 1) * window::kGlyphHeight + y) *
                                                             window::kPictureWidth +
                                                         (column - 1) * window::kGlyphWidth + x);
          same = shot.pixels[i] == expected[i];
        }
      }
      if (same) continue;
      if (++count <= 20) {
        std::string character;
        console::appendUtf8(character, console::kCodePage437[screen.at(row, column).code]);
        cells += "row " + std::to_string(row) + ", column " + std::to_string(column) + " ('" +
                 character + "'); ";
      }
    }
  }
  if (count > 20) cells += std::to_string(count) + " cells in all";
  return cells;
}

// Takes pictures of the window until it shows `screen`; fails with the differing cells after
// 15 s.
Screenshot waitForPicture(const XvfbDisplay& display, const std::string& window,
                          const console::ScreenState& screen) {
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  Screenshot shot;
  std::string differences;
  do {
    shot = takeScreenshot(display, window);
    differences = differingCells(shot, screen);
    if (differences.empty()) return shot;
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < deadline);
  ADD_FAILURE() << "the window never showed the expected screen; cells that differ: " << differences
                << "\nexpected screen:\n"
                << testing_support::screenText(screen);
  return shot;
}

class WindowOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(binary().empty()) << "ATTENUATOR_BINARY is not set";
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start (is the package xvfb installed?)";
    program.emplace(binary(), testing_support::onDisplay(display, {"--window", "--scale", "1"}));
    window = testing_support::findWindow(display, "attenuator");
    ASSERT_FALSE(window.empty()) << "no window titled attenuator (is xdotool installed?); "
                                 << program->standardError();
    display.run("xdotool windowfocus --sync " + window);
  }
  void keys(const std::string& names) const { display.run("xdotool key --delay 15 " + names); }
  // Chooses PI at the title and the choice, types `digits` at the power IN prompt, and waits
  // until the window shows what the headless console does, with the line editor's cursor on
  // the blank after the digits: every pixel takes 15 minus its own colour, so the whole cell
  // is white (15) on the picture.
  Screenshot typeAtPowerIn(const std::string& digits) const {
    std::string names = "space p";
    for (char digit : digits) names += std::string(" ") + digit;
    keys(names);
    app_testing::DialogueRun headless;
    headless.platform.type(" ").type("p").type(digits);
    headless.run();
    console::ScreenState expected = headless.platform.presented.back();
    expected.at(2, static_cast<int>(48 + digits.size())) = console::Cell{' ', 15 - 7, 15 - 0};
    return waitForPicture(display, window, expected);
  }

  XvfbDisplay display;
  std::optional<ChildProcess> program;
  std::string window;
};

TEST_F(WindowOnXvfb, APiCalculationShowsTheHeadlessScreensPixelForPixel) {
  app_testing::DialogueRun headless;
  headless.platform.type(" ");
  headless.run();
  const console::ScreenState title = headless.page(0);
  Screenshot shot = waitForPicture(display, window, title);
  ASSERT_EQ(shot.width, 640);

  keys("space p 1 0 0 Return 1 Return 5 0 Return 5 0 Return");
  app_testing::DialogueRun calculation;
  calculation.platform.type(" ").type("p").type("100\r1\r50\r50\r").type("n");
  calculation.run();
  const console::ScreenState results = calculation.platform.presented.back();
  shot = waitForPicture(display, window, results);
  ASSERT_EQ(shot.width, 640);

  // Light grey on blue: the A of "Another" (row 23, column 29) has both colours, exactly.
  int grey = 0, blue = 0;
  for (int y = 22 * 14; y < 23 * 14; ++y) {
    for (int x = 28 * 8; x < 29 * 8; ++x) {
      const std::uint32_t colour = shot.pixels[static_cast<std::size_t>(y * 640 + x)];
      grey += colour == 0xFFAAAAAA;
      blue += colour == 0xFF0000AA;
    }
  }
  EXPECT_GT(grey, 0);
  EXPECT_GT(blue, 0);
  EXPECT_EQ(grey + blue, 8 * 14);

  keys("n");
  EXPECT_EQ(program->waitForExit(10s), 0);
  EXPECT_EQ(program->standardError(), "");
}

TEST_F(WindowOnXvfb, CtrlPauseInAnEntryLineEndsTheProgramWithStatusZero) {
  const Screenshot shot = typeAtPowerIn("12");
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.pixels[static_cast<std::size_t>((14 + 7) * 640 + 49 * 8 + 3)], 0xFFFFFFFFu);
  keys("ctrl+Pause");
  EXPECT_EQ(program->waitForExit(10s), 0) << program->standardError();
}

// SDL would make a quit of SIGTERM and SIGINT; they end the window by that signal, as the
// terminal does.
TEST_F(WindowOnXvfb, AnEndingSignalEndsTheProgramByThatSignal) {
  typeAtPowerIn("1");
  ::kill(program->pid(), SIGTERM);
  EXPECT_EQ(program->waitForExit(10s), 128 + SIGTERM);
}

// Xlib's default handler would end the program with status 1 and its own report of the
// requests SDL goes on making on the window.
TEST_F(WindowOnXvfb, AWindowDestroyedByAnotherClientEndsTheProgramAsClosingItDoes) {
  typeAtPowerIn("12");
  display.run("xdotool windowclose " + window);
  EXPECT_EQ(program->waitForExit(10s), 0);
  EXPECT_EQ(program->standardError(), "");
}

TEST_F(WindowOnXvfb, ARunTimeErrorStaysInViewThenGoesToStandardErrorWithStatusOne) {
  // 0 dB between equal impedances divides by zero.
  keys("space p 0 Return 5 0 Return 5 0 Return 0 Return");
  const auto typed = std::chrono::steady_clock::now();
  app_testing::DialogueRun headless;
  headless.platform.type(" ").type("p").type("0\r50\r50\r0\r");
  headless.run();
  waitForPicture(display, window, headless.platform.presented.back());
  EXPECT_EQ(program->waitForExit(10s), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - typed, 1900ms) << "the report stays about 2 s";
  EXPECT_EQ(program->standardError(), "Error 11  at pgm-ctr: 1275\n");
}

TEST(WindowWithoutDisplay, SaysSoInOneLineWithStatusTwo) {
  ASSERT_FALSE(binary().empty()) << "ATTENUATOR_BINARY is not set";
  const std::string output = testing_support::commandOutput(
      "env -u DISPLAY -u WAYLAND_DISPLAY '" + binary() + "' --window 2>&1; echo \"status=$?\"");
  EXPECT_EQ(output.substr(output.find("status=")), "status=2\n");
  const std::string message = output.substr(0, output.find("status="));
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find("display"), std::string::npos) << message;
}

TEST(WindowOptions, BadOptionsAreAUsageErrorWithStatusTwo) {
  ASSERT_FALSE(binary().empty()) << "ATTENUATOR_BINARY is not set";
  for (const char* arguments : {"--window --scale 0", "--window --scale x", "--window --scale",
                                "--window --scale 17", "--scale 2", "--window --colour"}) {
    const std::string output = testing_support::commandOutput(
        "'" + binary() + "' " + arguments + " 2>&1 </dev/null; echo \"status=$?\"");
    EXPECT_NE(output.find("use: attenuator --window [--scale N]"), std::string::npos)
        << arguments << ": " << output;
    EXPECT_NE(output.find("status=2"), std::string::npos) << arguments << ": " << output;
  }
}

}  // namespace
