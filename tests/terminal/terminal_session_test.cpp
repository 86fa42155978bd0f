// SPDX-License-Identifier: MIT
// The built program in a real terminal emulator: tmux gives it an 80 x 25 pseudo-terminal,
// takes the keys, and reads the screen back with its colours. Each test has a tmux server
// of its own. A test that cannot get its terminal fails.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using namespace std::chrono_literals;

using testing_support::commandOutput;

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

std::string binary() {
  const char* path = std::getenv("ATTENUATOR_BINARY");
  return path ? path : "";
}

class TmuxSession {
 public:
  // Starts the program in a fresh 80 x 25 terminal. The shell around it notes the terminal
  // settings before and after, and says how the program ended.
  explicit TmuxSession(const std::string& environment = "COLORTERM=truecolor",
                       const std::string& redirect = "") {
    static int counter = 0;
    socket_ = "attenuator-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    // Job control as in an interactive shell: the program runs as its own foreground job,
    // and after a stop a line typed brings it back with fg.
    const std::string script =
        "set -m; before=$(stty -g); env " + environment + " " + quoted(binary()) + redirect +
        "; status=$?; while [ $status = 148 ]; do echo STOPPED; read line; fg; status=$?; done; "
        "after=$(stty -g); "
        "if [ \"$before\" = \"$after\" ]; then t=same; else t=changed; fi; "
        "printf 'EXIT=%s TERMIOS=%s\\n' $status $t; sleep 600";
    tmux("new-session -d -x 80 -y 25 " + quoted("exec bash -c " + quoted(script)));
  }
  ~TmuxSession() { tmux("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string tmux(const std::string& arguments) const {
    return commandOutput("tmux -u -f /dev/null -L " + socket_ + " " + arguments + " 2>&1");
  }
  void keys(const std::string& names) const { tmux("send-keys " + names); }
  void type(const std::string& text) const { tmux("send-keys -l " + quoted(text)); }
  std::string screen() const { return tmux("capture-pane -p"); }
  std::string screenWithColours() const { return tmux("capture-pane -p -e"); }
  std::string format(const std::string& name) const {
    std::string value = tmux("display-message -p " + quoted("#{" + name + "}"));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // Row 1-25 of the screen, as tmux shows it.
  std::string row(int number) const {
    std::istringstream lines(screen());
    std::string line;
    for (int i = 0; i < number && std::getline(lines, line); ++i) {
    }
    return line;
  }

  // Waits until the screen shows `text`; fails with the screen after `timeout`.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 10s) const {
    return waitUntil([&](const std::string& s) { return s.find(text) != std::string::npos; },
                     "the text \"" + text + "\"", timeout);
  }
  bool waitUntil(const std::function<bool(const std::string&)>& test, const std::string& what,
                 std::chrono::milliseconds timeout = 10s) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string shown;
    do {
      shown = screen();
      if (test(shown)) return true;
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    ADD_FAILURE() << "waited in vain for " << what << "; the screen shows:\n" << shown;
    return false;
  }

  // The program's process: the child of the pane's shell.
  pid_t programPid() const {
    const std::string shell = format("pane_pid");
    for (int attempt = 0; attempt < 500; ++attempt) {
      const std::string children =
          commandOutput("cat /proc/" + shell + "/task/" + shell + "/children 2>/dev/null");
      if (!children.empty()) return static_cast<pid_t>(std::stol(children));
      std::this_thread::sleep_for(10ms);
    }
    return 0;
  }

  // After the program has ended: its status and a terminal as it was before.
  void expectRestored(const std::string& status) const {
    if (!waitFor("EXIT=" + status + " TERMIOS=same")) return;
    EXPECT_EQ(format("alternate_on"), "0") << "alternate screen left";
    EXPECT_EQ(format("cursor_flag"), "1") << "cursor shown";
    EXPECT_EQ(format("wrap_flag"), "1") << "autowrap on";
  }

 private:
  std::string socket_;
};

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(binary().empty()) << "ATTENUATOR_BINARY is not set";
    ASSERT_FALSE(commandOutput("command -v tmux").empty()) << "tmux is needed for these tests";
  }

  // From the title screen to the entry line of power IN, on the network of `choiceKeys`.
  static void startCalculation(const TmuxSession& session, const std::string& choiceKeys) {
    ASSERT_TRUE(session.waitFor("Press any key to start."));
    session.type("x");
    ASSERT_TRUE(session.waitFor("Enter P for PI-network attenuator"));
    session.keys(choiceKeys);
    ASSERT_TRUE(session.waitFor("Enter power IN  ?"));
  }
};

TEST_F(TerminalSession, WholeCalculationInItsColours) {
  TmuxSession session;
  ASSERT_TRUE(session.waitFor("RESISTIVE ATTENUATORS"));
  EXPECT_EQ(session.format("alternate_on"), "1");
  EXPECT_EQ(session.format("cursor_flag"), "0");
  // Light grey (AA, AA, AA) on blue (00, 00, AA), exactly.
  const std::string title = session.screenWithColours();
  EXPECT_NE(title.find("\x1b[38;2;170;170;170m\x1b[48;2;0;0;170m\u2554\u2550"), std::string::npos)
      << title;

  startCalculation(session, "p");
  // Each entry, and what must show once it is taken.
  const std::pair<const char*, const char*> entries[] = {{"100", "Enter power OUT ?"},
                                                         {"1", "INPUT impedance ?"},
                                                         {"50", "OUTPUT impedance?"},
                                                         {"50", "Another calculation Y/N ?"}};
  for (const auto& [entry, next] : entries) {
    session.type(entry);
    session.keys("Enter");
    ASSERT_TRUE(session.waitFor(next));
  }
  EXPECT_EQ(session.row(6), std::string(33, ' ') + "PI-network");
  EXPECT_EQ(session.row(13), std::string(19, ' ') + "20.0       61.1        247.5       61.1");
  EXPECT_EQ(session.row(17), std::string(28, ' ') + "o────┬────████────┬────o");
  // The whole screen stays blue, the rows below the picture included.
  const std::string results = session.screenWithColours();
  EXPECT_EQ(results.find("\x1b[49m"), std::string::npos) << results;

  session.type("n");
  session.expectRestored("0");
  EXPECT_EQ(session.screen().find("Another calculation"), std::string::npos);
}

TEST_F(TerminalSession, FunctionKeyAndArrowKeyAtTheWaits) {
  TmuxSession session;
  startCalculation(session, "F1");  // any key but P chooses the T network
  for (const char* entry : {"0", "50", "50", "20"}) {
    session.type(entry);
    session.keys("Enter");
  }
  ASSERT_TRUE(session.waitFor("Another calculation Y/N ?"));
  EXPECT_EQ(session.row(6), std::string(34, ' ') + "T-network");
  session.type("y");
  ASSERT_TRUE(session.waitFor("Enter P for PI-network attenuator"));
  session.keys("Up");
  ASSERT_TRUE(session.waitFor("Enter power IN  ?"));
  for (const char* entry : {"0", "50", "50", "20"}) {
    session.type(entry);
    session.keys("Enter");
  }
  ASSERT_TRUE(session.waitFor("Another calculation Y/N ?"));
  EXPECT_EQ(session.row(6), std::string(34, ' ') + "T-network");
  session.keys("Right");  // not Y: the end
  session.expectRestored("0");
}

TEST_F(TerminalSession, EscBackspaceAndCtrlCInTheEntryLine) {
  TmuxSession session;
  startCalculation(session, "p");
  session.type("999");
  ASSERT_TRUE(session.waitFor("? 999"));
  session.keys("Escape");  // a lone Esc, told from a sequence by its timeout
  ASSERT_TRUE(session.waitUntil(
      [](const std::string& s) { return s.find("999") == std::string::npos; }, "the line erased"));
  session.type("12");
  session.keys("BSpace");
  session.type("0");
  session.keys("C-c");  // an ordinary key: character 3 is typed, shown as its glyph
  ASSERT_TRUE(session.waitFor("Enter power IN  ? 10\u2665"));
  session.keys("C-h");  // byte 8, the other Backspace
  ASSERT_TRUE(
      session.waitUntil([](const std::string& s) { return s.find("\u2665") == std::string::npos; },
                        "the glyph erased"));
  session.keys("Enter");
  ASSERT_TRUE(session.waitFor("Enter power OUT ?"));
  EXPECT_EQ(session.row(2), std::string(29, ' ') + "Enter power IN  ? 10");
}

TEST_F(TerminalSession, CtrlBackslashEndsTheProgramAtTheNextKey) {
  TmuxSession session;
  ASSERT_TRUE(session.waitFor("Press any key to start."));
  session.keys("'C-\\'");
  // At a key wait nothing shows yet; the next key ends the program instead of being read.
  session.type("x");
  session.expectRestored("0");
  EXPECT_EQ(session.screen().find("Enter P for PI-network"), std::string::npos);
}

TEST_F(TerminalSession, CtrlBackslashEndsTheEntryAtOnce) {
  TmuxSession session;
  startCalculation(session, "p");
  session.keys("'C-\\'");
  session.expectRestored("0");
}

TEST_F(TerminalSession, RunTimeErrorIsReportedAfterTheTerminalIsRestored) {
  TmuxSession session;
  startCalculation(session, "p");
  for (const char* entry : {"10", "0", "50", "50"}) {  // power OUT 0: division by zero
    session.type(entry);
    session.keys("Enter");
  }
  session.expectRestored("1");
  EXPECT_NE(session.screen().find("Error 11  at pgm-ctr: 784"), std::string::npos);
}

TEST_F(TerminalSession, TerminalInputWithoutTerminalOutputIsRefused) {
  TmuxSession session("COLORTERM=truecolor", " >/dev/null");
  ASSERT_TRUE(session.waitFor("EXIT=2 TERMIOS=same"));
  EXPECT_NE(session.screen().find("standard output is not"), std::string::npos);
}

}  // namespace
