// SPDX-License-Identifier: MIT
// A stop the program cannot see coming (SIGSTOP), a shell that writes and changes the terminal
// meanwhile, and then SIGCONT: the program takes its terminal again and paints it all anew.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string_view>

#include "tests/support/pty_program.h"

namespace {

using testing_support::processState;
using testing_support::PtyProgram;
using testing_support::sameSettings;

TEST(HostileStop, EveryContinueTakesTheTerminalAgainAndRepaints) {
  PtyProgram program;
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.goToFirstEntry());
  program.type("42");
  ASSERT_TRUE(program.waitForText("Enter power IN  ? 42"));

  ASSERT_EQ(::kill(program.pid(), SIGSTOP), 0);
  ASSERT_TRUE(program.waitUntil([&] { return processState(program.pid()) == 'T'; }));
  // The shell takes the terminal: its own settings, the main screen, the cursor shown, the
  // keyboard mode popped, and its text on the screen.
  ASSERT_EQ(::tcsetattr(program.terminalFd(), TCSANOW, &program.startSettings), 0);
  constexpr std::string_view kShell =
      "\x1b[?1049l\x1b[?25h\x1b[<u\r\n$ echo hello\r\nhello\r\n$ fg";
  ASSERT_EQ(::write(program.terminalFd(), kShell.data(), kShell.size()),
            static_cast<ssize_t>(kShell.size()));
  ASSERT_TRUE(program.waitForText("hello"));
  ASSERT_FALSE(program.screen.taken());

  ASSERT_EQ(::kill(program.pid(), SIGCONT), 0);
  EXPECT_TRUE(program.waitUntil([&] {
    return program.screen.taken() && !program.screen.shows("hello") &&
           program.screen.shows("Enter power IN  ? 42");
  })) << program.screen.row(2);
  EXPECT_FALSE(sameSettings(program.settingsNow(), program.startSettings)) << "not raw again";
  // Keys are raw again (no echo, Backspace a key) and land where the entry line is.
  program.type(
      "\x7f"
      "7");
  EXPECT_TRUE(program.waitForText("Enter power IN  ? 47")) << program.screen.row(2);
  EXPECT_FALSE(program.screen.shows("$ fg7"));
}

}  // namespace
