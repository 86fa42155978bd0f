// SPDX-License-Identifier: MIT
#pragma once
// A console on the in-memory platform, in the program's text mode with light grey on blue.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "console/console.h"
#include "console/screen.h"
#include "tests/support/fake_platform.h"
#include "tests/support/screen_text.h"

namespace testing_support {

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() {
    console::startProgram(console);
    console::selectScreenMode(console, console::kTextMode);
    console::setColours(console, 7, 1);
  }

  testing_support::Position cursor() const {
    return {console.screen.cursorRow, console.screen.cursorColumn};
  }
  void moveTo(int row, int column) {
    console.screen.cursorRow = row;
    console.screen.cursorColumn = column;
  }
  std::string row(int r) const { return rowText(console.screen, r); }

  // Runs `action` and gives how the program ended, or nothing when it went on.
  std::optional<console::ProgramEnd> endOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const console::ProgramEnd& end) {
      return end;
    }
    return std::nullopt;
  }

  FakePlatform platform;
  console::Console console{platform};
};

}  // namespace testing_support
