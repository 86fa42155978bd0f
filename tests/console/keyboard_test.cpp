// SPDX-License-Identifier: MIT
// The key queue, the break request and upperCase.
#include "console/keyboard.h"

#include "console/key_wait.h"
#include "tests/support/console_fixture.h"

namespace {

using console::KeyPress;
using testing_support::ConsoleTest;

// Checks how keys pass from the platform into the queue and out again as strings. Waiting collects
// the platform's steps, while reading takes one key from the queue and never waits. A break
// request travels beside the queue and takes effect only at a read, so the order of wait and read
// matters. Upper-casing is tested separately on plain strings.
class KeyboardTest : public ConsoleTest {};

TEST_F(KeyboardTest, KeyStringsOfLength0To2InTypedOrder) {
  platform.typeAhead("p").pressExtended(59);
  EXPECT_EQ(console::readKey(console), "");  // nothing collected yet: at once, empty
  console::awaitKeyPress(console);
  EXPECT_EQ(console::readKey(console), "p");
  console::awaitKeyPress(console);
  // An extended key becomes byte 0 followed by its code, here 59 or hexadecimal 3B. The length
  // must be given, since the string starts with a zero byte.
  EXPECT_EQ(console::readKey(console), std::string("\0\x3B", 2));
  EXPECT_EQ(console::readKey(console), "");
}

TEST_F(KeyboardTest, FullQueueDropsFurtherKeys) {
  for (std::size_t i = 0; i < console::kKeyQueueCapacity + 10; ++i) {
    console.keyboard.pressKey(KeyPress::character(static_cast<std::uint8_t>('a' + i % 26)));
  }
  EXPECT_EQ(console.keyboard.size(), console::kKeyQueueCapacity);
  EXPECT_EQ(console::readKey(console), "a");
  // The read above freed one place, so this key is accepted and comes out last. A full queue
  // therefore drops the newest keys and keeps the oldest.
  console.keyboard.pressKey(KeyPress::character('!'));
  std::string last;
  while (!console.keyboard.empty()) last = console::readKey(console);
  EXPECT_EQ(last, "!");
}

TEST_F(KeyboardTest, BreakShowsNoEffectUntilTheNextKey) {
  platform.pressBreak().type("x");
  // The break is no key, and the wait does not act on it: it goes on until x arrives.
  console::awaitKeyPress(console);
  EXPECT_EQ(platform.stepsLeft(), 0u);
  EXPECT_TRUE(console.keyboard.breakRequested());
  // The read acts on the break before it hands out the x. Ending the program also empties the
  // queue and clears the request, so neither is left behind.
  const auto end = endOf([&] { console::readKey(console); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 0);
  EXPECT_TRUE(console.keyboard.empty());
  EXPECT_FALSE(console.keyboard.breakRequested());
}

TEST_F(KeyboardTest, EndOfInputAtAKeyWaitEndsTheProgram) {
  const auto end = endOf([&] { console::awaitKeyPress(console); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->exitStatus, 0);
}

TEST(UpperCaseTest, LettersAndTheSevenAccentedOnes) {
  EXPECT_EQ(console::upperCase("p"), "P");
  EXPECT_EQ(console::upperCase("y"), "Y");
  EXPECT_EQ(console::upperCase("azAZ09{`"), "AZAZ09{`");
  EXPECT_EQ(console::upperCase("\x84\x94\x81\x82\xA4\x86\x87"), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  EXPECT_EQ(console::upperCase("\xA0\x85"), "\xA0\x85");  // á, à have no capital here
  // The second byte of an extended key string is changed like any other letter, but the string
  // keeps both bytes and so never equals a plain "Y".
  const std::string extended("\0y", 2);
  EXPECT_EQ(console::upperCase(extended), std::string("\0Y", 2));
  EXPECT_EQ(console::upperCase(""), "");
}

}  // namespace
