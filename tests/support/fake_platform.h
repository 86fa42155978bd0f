// SPDX-License-Identifier: MIT
#pragma once
// An in-memory platform for tests: scripted key presses (delivered one step per collectKeys
// call, so that a test decides what is typed ahead), and a record of everything shown.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace testing_support {

class FakePlatform : public console::Platform {
 public:
  // One step per byte: each key arrives at a wait of its own.
  FakePlatform& type(std::string_view characters);
  // All the bytes in one step, as if typed while the program was busy.
  FakePlatform& typeAhead(std::string_view characters);
  FakePlatform& pressExtended(std::uint8_t code);
  FakePlatform& pressBreak();
  // Building a step key by key: a new, empty step, then key presses or breaks into it.
  FakePlatform& nextStep();
  FakePlatform& addKey(console::KeyPress key);
  FakePlatform& addBreak();
  // Once the script is used up, every further collectKeys reports the end of input.

  bool textModeAvailable = true;
  bool textModeAtStart = false;

  int beeps = 0;
  int pauses = 0;
  std::chrono::milliseconds lastPause{};  // the length of the last pause asked for
  bool watchingBreak = false;
  bool inTextMode = false;
  std::vector<console::ScreenState> presented;       // the picture shown at each wait
  std::vector<console::ScreenState> clearedPages;    // the picture before each clear
  std::optional<console::ScreenState> finalPicture;  // the picture when the display was left
  std::size_t stepsLeft() const { return script_.size(); }

  bool canShowTextMode() override { return textModeAvailable; }
  bool startsInTextMode() override { return textModeAtStart; }
  void enterTextMode() override { inTextMode = true; }
  void present(const console::ScreenState& screen) override { presented.push_back(screen); }
  void beforeClear(const console::ScreenState& screen) override { clearedPages.push_back(screen); }
  void leaveTextMode(const console::ScreenState& last) override {
    inTextMode = false;
    finalPicture = last;
  }
  void beep() override { ++beeps; }
  void collectKeys(console::KeySink& sink) override;
  void pause(console::KeySink& sink, std::chrono::milliseconds length) override;
  void startWatchingBreak() override { watchingBreak = true; }
  void stopWatchingBreak() override { watchingBreak = false; }

 private:
  struct Event {
    enum class Kind { Key, Break } kind = Kind::Key;
    console::KeyPress key;
  };
  std::deque<std::vector<Event>> script_;
};

}  // namespace testing_support
