// SPDX-License-Identifier: MIT
// The window platform under SDL's offscreen video driver, with key events injected into SDL's
// event queue as a desktop would deliver them.

#include "window/window_platform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "tests/app/dialogue_fixture.h"
#include "window/font.h"

namespace {

const window::Font& font() {
  static const window::Font loaded = window::loadSystemFont();
  return loaded;
}

SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

// A typed character as SDL gives it: its key press, then its text input; "\r" is Enter.
std::vector<SDL_Event> typed(char c) {
  if (c == '\r') return {keyDown(SDLK_RETURN)};
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = c;
  return {keyDown(static_cast<SDL_Keycode>(c)), text};
}

// The window platform with a script of events: before each wait for keys the next step's
// events go into SDL's event queue, so that a test decides what is typed ahead. Once the
// script is used up the window's close button is pressed, so that every run ends.
class ScriptedWindow final : public console::Platform {
 public:
  explicit ScriptedWindow(window::WindowPlatform& window) : window_(window) {}

  // One step per character.
  ScriptedWindow& type(std::string_view text) {
    for (char c : text) script_.push_back(typed(c));
    return *this;
  }
  // All the characters in one step.
  ScriptedWindow& typeAhead(std::string_view text) {
    std::vector<SDL_Event> step;
    for (char c : text) {
      for (const SDL_Event& event : typed(c)) step.push_back(event);
    }
    script_.push_back(step);
    return *this;
  }
  ScriptedWindow& press(SDL_Keycode key, Uint16 modifiers) {
    script_.push_back({keyDown(key, modifiers)});
    return *this;
  }

  bool canShowTextMode() override { return window_.canShowTextMode(); }
  bool startsInTextMode() override { return window_.startsInTextMode(); }
  void enterTextMode() override { window_.enterTextMode(); }
  void present(const console::ScreenState& screen) override { window_.present(screen); }
  void beforeClear(const console::ScreenState& screen) override { window_.beforeClear(screen); }
  void leaveTextMode(const console::ScreenState& last) override { window_.leaveTextMode(last); }
  void beep() override { window_.beep(); }
  void collectKeys(console::KeySink& sink) override {
    if (!script_.empty()) {
      for (SDL_Event event : script_.front()) SDL_PushEvent(&event);
      script_.pop_front();
    } else if (!closed_) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      closed_ = true;
    }
    window_.collectKeys(sink);
  }
  void pause(console::KeySink& sink, std::chrono::milliseconds length) override {
    window_.pause(sink, length);
    shownInPause = window_.shownScreen();
  }
  void startWatchingBreak() override { window_.startWatchingBreak(); }
  void stopWatchingBreak() override { window_.stopWatchingBreak(); }

  std::size_t stepsLeft() const { return script_.size(); }
  std::optional<console::ScreenState> shownInPause;  // the picture during the last pause

 private:
  window::WindowPlatform& window_;
  std::deque<std::vector<SDL_Event>> script_;
  bool closed_ = false;
};

// The attenuation line's pause, short enough not to be waited out and long enough for the
// picture to be seen in it.
constexpr app::DialogueTiming kShortPause{std::chrono::milliseconds(50)};

class OffscreenWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  const console::ScreenState& shown() const {
    EXPECT_TRUE(window.shownScreen().has_value());
    return window.shownScreen().value();
  }

  window::WindowPlatform window{font(), 1};
  ScriptedWindow platform{window};
};

// The screen the headless console shows last for one PI calculation.
console::ScreenState headlessPiCalculation() {
  app_testing::DialogueRun headless;
  headless.platform.type(" ").type("p").type("100\r1\r50\r50\r").type("n");
  headless.run();
  EXPECT_FALSE(headless.platform.presented.empty());
  return headless.platform.presented.back();
}

void expectSameScreen(const console::ScreenState& shown, const console::ScreenState& expected) {
  EXPECT_EQ(testing_support::screenText(shown), testing_support::screenText(expected));
  EXPECT_TRUE(shown.cells == expected.cells) << "the colours differ";
  EXPECT_EQ(shown.palette, expected.palette);
  EXPECT_EQ(shown.palette[0], 1) << "blue";
  EXPECT_EQ(testing_support::rowText(shown, 23),
            "                            Another calculation Y/N ?");
}

TEST_F(OffscreenWindow, AWholeCalculationTypedAsKeyEventsGivesTheScreenOfTheHeadlessConsole) {
  platform.type(" p100\r1\r50\r50\rn");
  const console::ProgramEnd end = app::runProgram(platform, kShortPause);
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_EQ(end.errorReport, "");
  EXPECT_EQ(platform.stepsLeft(), 0u);
  expectSameScreen(shown(), headlessPiCalculation());
  ASSERT_TRUE(platform.shownInPause.has_value());
  EXPECT_EQ(testing_support::rowText(*platform.shownInPause, 10),
            "                          Attenuation       20.0 dB")
      << "the attenuation is in view during the pause";

  int width = 0, height = 0;
  SDL_GetWindowSize(window.sdlWindow(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 350);
  EXPECT_STREQ(SDL_GetWindowTitle(window.sdlWindow()), "attenuator");
}

TEST_F(OffscreenWindow, TheSameCalculationTypedAheadAtTheTitle) {
  platform.typeAhead(" p100\r1\r50\r50\rn");
  EXPECT_EQ(app::runProgram(platform, kShortPause).exitStatus, 0);
  expectSameScreen(shown(), headlessPiCalculation());
}

TEST_F(OffscreenWindow, CtrlPauseEndsTheProgramAtOnceInAnEntryLine) {
  platform.type(" p12").press(SDLK_PAUSE, KMOD_LCTRL).type("34\r");
  const console::ProgramEnd end = app::runProgram(platform, kShortPause);
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_EQ(end.errorReport, "");
  EXPECT_EQ(platform.stepsLeft(), 3u) << "nothing after the break is read";
  EXPECT_EQ(testing_support::rowText(shown(), 2),
            "                             Enter power IN  ? 12");
}

TEST_F(OffscreenWindow, CtrlShiftPauseIsNoBreakAndNoKey) {
  platform.type(" p12").press(SDLK_PAUSE, KMOD_LCTRL | KMOD_LSHIFT).type("3\r");
  app::runProgram(platform, kShortPause);
  EXPECT_EQ(testing_support::rowText(shown(), 2),
            "                             Enter power IN  ? 123");
  EXPECT_EQ(testing_support::rowText(shown(), 4), "                             Enter power OUT ?");
}

TEST_F(OffscreenWindow, CtrlBackslashBreaksToo) {
  platform.type(" p4").press(SDLK_BACKSLASH, KMOD_RCTRL).type("5\r");
  EXPECT_EQ(app::runProgram(platform, kShortPause).exitStatus, 0);
  EXPECT_EQ(platform.stepsLeft(), 2u);
}

// The close button at the title, at the choice, in an entry line, and pressed after keys
// typed ahead: the program ends at once with status 0.
TEST_F(OffscreenWindow, TheCloseButtonEndsTheProgramWithStatusZero) {
  for (std::string_view keys : {"", " ", " p1"}) {
    SCOPED_TRACE("after \"" + std::string(keys) + "\"");
    window::WindowPlatform other{font(), 1};
    ScriptedWindow scripted{other};
    scripted.type(keys);
    const console::ProgramEnd end = app::runProgram(scripted);
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.errorReport, "");
  }
  // Closed with keys typed ahead at the title: they are dropped, not run to the entry line.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  platform.typeAhead(" p100\r");
  EXPECT_EQ(app::runProgram(platform, kShortPause).exitStatus, 0);
  EXPECT_EQ(testing_support::rowText(shown(), 13),
            "                          Press any key to start.")
      << "the program ended before the keys typed ahead were taken";
}

// A desktop may say "close" as a window event of its own before it says "quit".
TEST_F(OffscreenWindow, TheWindowsCloseEventEndsTheProgram) {
  window.enterTextMode();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(window.sdlWindow());
  SDL_PushEvent(&close);
  platform.type("p");
  EXPECT_EQ(app::runProgram(platform, kShortPause).exitStatus, 0);
  EXPECT_EQ(platform.stepsLeft(), 0u);
  EXPECT_EQ(testing_support::rowText(shown(), 13),
            "                          Press any key to start.")
      << testing_support::screenText(shown());
}

TEST_F(OffscreenWindow, ARunTimeErrorShowsItsReportOnThePicture) {
  // 0 dB between equal impedances divides by zero.
  platform.type(" p0\r50\r50\r0\r");
  const console::ProgramEnd end = app::runProgram(platform, kShortPause);
  EXPECT_EQ(end.exitStatus, 1);
  EXPECT_EQ(end.errorReport, "Error 11  at pgm-ctr: 1275");
  int reportRow = 0;
  for (int row = 1; row <= console::kRows; ++row) {
    if (testing_support::rowText(shown(), row) == "Error 11  at pgm-ctr: 1275") reportRow = row;
  }
  ASSERT_NE(reportRow, 0) << testing_support::screenText(shown());
  EXPECT_EQ(shown().at(reportRow, 1).colour, 15);
  EXPECT_EQ(shown().palette[0], 1) << "the report is shown in the program's colours";
}

// Counts what the keyboard side delivers.
struct CountingSink final : console::KeySink {
  void pressKey(console::KeyPress) override { ++delivered; }
  void pressBreak() override { ++delivered; }
  void endOfInput() override { ++delivered; }
  int delivered = 0;
};

// Without an audio device a beep is silence: it neither blocks nor throws, and leaves no event
// behind (no tone that never ends, no key), so a wait after it delivers nothing and the
// window goes on.
TEST_F(OffscreenWindow, ABeepWithoutAnAudioDeviceIsSilent) {
  ::setenv("SDL_AUDIODRIVER", "none-here", 1);
  const auto start = std::chrono::steady_clock::now();
  window.beep();
  window.beep();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  CountingSink sink;
  window.pause(sink, std::chrono::milliseconds(100));
  EXPECT_EQ(sink.delivered, 0);
  ::unsetenv("SDL_AUDIODRIVER");
}

// SDL's disk audio driver writes what would be played to a file: the bell is a square wave
// of about 800 Hz for about 0.2 s, and the device is closed once it has played.
TEST_F(OffscreenWindow, TheBeepIsAShortEightHundredHertzTone) {
  const std::string file = "/tmp/attenuator-beep-" + std::to_string(::getpid()) + ".raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  window.beep();
  CountingSink sink;
  // The tone's end is an event of the window's own, 0.4 s after it starts; it delivers no
  // key. Until then the disk driver writes silence as fast as it can (some megabytes).
  window.pause(sink, std::chrono::milliseconds(700));
  EXPECT_EQ(sink.delivered, 0);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_DISKAUDIODELAY");

  // No file (tellg gives -1) is no samples, as is an empty one.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff bytes = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  std::vector<std::int16_t> samples(
      bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(std::int16_t) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
  std::remove(file.c_str());
  ASSERT_FALSE(samples.empty()) << "nothing was played";
  int changes = 0;
  std::size_t sounding = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    changes += (samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0;
    sounding += samples[i] != 0;
  }
  // 0.2 s of 800 Hz: 160 periods, two sign changes each; 8820 sounding samples at 44.1 kHz.
  EXPECT_NEAR(changes, 320, 4);
  EXPECT_NEAR(static_cast<double>(sounding), 8820.0, 100.0);
}

TEST(WindowScale, LargestWholeScaleInNinetyPercentOfTheDisplay) {
  EXPECT_EQ(window::defaultScale(1920, 1040), 2);  // 1728 / 640 = 2.7, 936 / 350 = 2.67
  EXPECT_EQ(window::defaultScale(3840, 2100), 5);  // 3456 / 640 = 5.4, 1890 / 350 = 5.4
  EXPECT_EQ(window::defaultScale(2560, 1080), 2);  // the height decides: 972 / 350 = 2.78
  EXPECT_EQ(window::defaultScale(800, 600), 1);
  EXPECT_EQ(window::defaultScale(640, 350), 1) << "at least 1";
}

}  // namespace
