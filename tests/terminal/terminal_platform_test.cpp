// SPDX-License-Identifier: MIT
// The terminal platform (terminal/terminal_platform.*) with the real program in a
// pseudo-terminal: a huge paste, a hang-up in the middle of an entry, control bytes typed into an
// entry line, and terminals of any size (the too-small message fitted to what there is, a size
// change noticed with SIGWINCH and without). The output is read through a small terminal model
// that keeps the 80 x 25 grid, the modes the program sets and anything that is no escape
// sequence or text.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/code_page_437.h"
#include "console/screen_state.h"
#include "terminal/presenter.h"
#include "tests/support/pty_program.h"

namespace {

using namespace std::chrono_literals;
using testing_support::peakMemoryKb;
using testing_support::PtyOptions;
using testing_support::PtyProgram;
using testing_support::sameSettings;

struct StartOptions {
  // The program starts with SIGHUP blocked, so that only the read error tells it of a
  // hang-up.
  bool hangUpSignalBlocked = false;
};

// The program built by this tree on a fresh 80 x 25 pseudo-terminal.
PtyOptions inTerminal(StartOptions start = {}) {
  PtyOptions options;
  // A sanitizer build keeps freed memory in quarantine; the memory figure is about what the
  // program holds on to.
  std::string asan = "ASAN_OPTIONS=quarantine_size_mb=1";
  if (const char* given = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + given;
  options.environment = {asan};
  if (start.hangUpSignalBlocked) options.blockedSignals = {SIGHUP};
  return options;
}

std::string describe(const std::vector<std::string>& stray) {
  std::string text;
  for (const std::string& s : stray) text += s + "; ";
  return text;
}

TEST(FaultTerminal, APasteOfAHundredThousandKeysKeepsMemoryBoundedAndTheEntryWorking) {
  PtyProgram program(inTerminal());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.goToFirstEntry());
  const long before = peakMemoryKb(program.pid());

  program.type(std::string(100'000, '1'));
  ASSERT_TRUE(program.waitUntilInputTaken());
  // The entry line takes 255 of them; the rest are dropped, in the full queue or at the full
  // line.
  ASSERT_TRUE(program.waitUntil([&] { return program.screen.count(U'1') == 255; }));
  const long afterPaste = peakMemoryKb(program.pid());
  ::testing::Test::RecordProperty("peakGrowthKb", std::to_string(afterPaste - before));
  // Keeping as little as two bytes of every key would add 195 kB.
  EXPECT_LT(afterPaste - before, 160) << "kB more at the peak after the paste";

  // Esc empties the line; a whole calculation follows (T network, 50 to 50 ohms, 20 dB).
  program.type("\x1b");
  ASSERT_TRUE(program.waitUntil([&] { return program.screen.count(U'1') == 0; }));
  program.type("0\r50\r50\r20\r");
  ASSERT_TRUE(program.waitForText("Another calculation Y/N ?"));
  EXPECT_TRUE(program.screen.shows("20.0       40.9        10.1        40.9"))
      << program.screen.row(13);
  program.type("n");
  ASSERT_TRUE(program.waitForEnd());
  EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0);
}

TEST(FaultTerminal, AHangUpInTheMiddleOfAnEntryEndsTheProgramAtOnce) {
  for (const bool signalBlocked : {false, true}) {
    SCOPED_TRACE(signalBlocked ? "SIGHUP blocked: the read error tells" : "SIGHUP delivered");
    PtyProgram program(inTerminal({.hangUpSignalBlocked = signalBlocked}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.goToFirstEntry());
    program.type("12");
    ASSERT_TRUE(program.waitUntil([&] { return program.screen.shows("? 12"); }));
    program.hangUp();
    ASSERT_TRUE(program.waitForEnd(5s)) << "still running 5 s after the hang-up";
    // A loop on the dead terminal would have burnt the whole time.
    ::testing::Test::RecordProperty(signalBlocked ? "cpuBlocked" : "cpuDelivered",
                                    std::to_string(program.cpuSeconds()));
    EXPECT_LT(program.cpuSeconds(), 2.0);
  }
}

TEST(FaultTerminal, ControlBytesTypedIntoAnEntryLineNeverReachTheTerminalRaw) {
  PtyProgram program(inTerminal());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.goToFirstEntry());

  // Bytes without an editing or cursor function are shown as their glyphs (0 as a blank).
  std::string glyphBytes{'\0'};
  for (int b = 1; b < 27; ++b) {
    if (b < 7 || b > 13) glyphBytes += static_cast<char>(b);
  }
  program.type(glyphBytes);
  const std::string shown = "? " + console::codePage437ToUtf8(glyphBytes);
  EXPECT_TRUE(program.waitForText(shown)) << program.screen.row(2);

  // Then every other byte 0-31 and 127-255, and the C1 controls as UTF-8. Not Enter (it ends
  // the line), Esc (it would make an Alt key of the next byte) and Ctrl-\ (the break), which
  // come last.
  std::string others;
  for (int b = 7; b < 14; ++b) others += static_cast<char>(b == '\r' ? 'x' : b);
  for (int b = 29; b < 32; ++b) others += static_cast<char>(b);
  for (int b = 127; b < 256; ++b) others += static_cast<char>(b);
  for (int c = 0x80; c < 0xA0; ++c) others += std::string{'\xC2', static_cast<char>(c)};
  program.type(others + "Z");
  ASSERT_TRUE(program.waitForText("Z"));
  EXPECT_EQ(program.screen.bells(), 1);

  program.type("\x1b");
  program.type("\x1c");  // Ctrl-\, the break: ends the program at once during an entry
  ASSERT_TRUE(program.waitForEnd());
  EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0);
  EXPECT_TRUE(program.screen.stray().empty()) << describe(program.screen.stray());
  EXPECT_TRUE(program.screen.givenBack());
  EXPECT_TRUE(sameSettings(program.settingsNow(), program.startSettings));
}

}  // namespace

namespace {

// With SIGWINCH, and without a controlling terminal (as under `setsid -w`), where no SIGWINCH
// ever comes: the message shows what is needed, a key typed meanwhile is kept, and the program
// goes on once the terminal is large enough.
TEST(HostileSize, ASmallTerminalShowsWhatItNeedsAndKeepsTheKeysTypedMeanwhile) {
  for (const bool controlling : {true, false}) {
    SCOPED_TRACE(controlling ? "with SIGWINCH" : "without a controlling terminal");
    testing_support::PtyOptions options;
    options.controllingTerminal = controlling;
    testing_support::PtyProgram program(options);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForText("Press any key to start."));
    program.resize(20, 70);
    ASSERT_TRUE(program.waitForText("needs a terminal of 80 x 25; this one is 70 x 20."));
    program.type("x");  // taken while the terminal is small
    program.resize(25, 80);
    ASSERT_TRUE(program.waitForText("Enter P for PI-network attenuator"));
    EXPECT_FALSE(program.screen.shows("needs a terminal"));
  }
}

}  // namespace
