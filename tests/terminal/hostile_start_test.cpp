// SPDX-License-Identifier: MIT
// Starts that must not take the terminal: on a terminal that cannot place the cursor, and in
// the background of a shell with job control.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/pty_program.h"

namespace {

using testing_support::processState;
using testing_support::PtyOptions;
using testing_support::PtyProgram;
using testing_support::sameSettings;

TEST(HostileStart, ATerminalThatCannotPlaceTheCursorIsRefusedUntouched) {
  for (const char* term : {"TERM=dumb", "TERM=", "TERM"}) {
    SCOPED_TRACE(term);
    PtyOptions options;
    options.environment = {term};
    PtyProgram program(options);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForEnd());
    EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 2);
    // One line (the terminal turns its line feed into CR LF), no escape sequence at all.
    const std::string& said = program.output();
    EXPECT_TRUE(said.starts_with("attenuator: ") && said.ends_with("\r\n") &&
                said.find('\n') == said.size() - 1)
        << said;
    EXPECT_NE(said.find("cannot place the cursor"), std::string::npos) << said;
    EXPECT_NE(said.find("pipe its keys into standard input"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_TRUE(sameSettings(program.settingsNow(), program.startSettings));
  }
}

// An interactive shell with job control on the terminal, its prompt "$ ", without line editing
// (so that it leaves the terminal's settings alone).
PtyOptions shell() {
  PtyOptions options;
  options.command = {"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"};
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  options.environment = {"PS1=$ ", "HISTFILE=/dev/null",
                         std::string("ATTENUATOR_BINARY=") + (binary ? binary : "")};
  return options;
}

TEST(HostileStart, StartedInTheBackgroundItWaitsStoppedAndEndsAtOnceInEveryState) {
  enum class State { Stopped, ContinuedInTheBackground, BroughtToTheForeground };
  struct Case {
    const char* name;
    State state;
    int signal;
  };
  const Case cases[] = {
      {"stopped: kill %1", State::Stopped, SIGTERM},  // bash sends SIGTERM, then SIGCONT
      {"continued by bg, then kill -HUP %1", State::ContinuedInTheBackground, SIGHUP},
      {"brought back by fg, then SIGTERM", State::BroughtToTheForeground, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram session(shell());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForOutput("$ ", 0));
    session.type("set -b\r");  // job changes are told at once, not at the next prompt
    std::size_t mark = session.output().size();
    session.type("\"$ATTENUATOR_BINARY\" & pid=$!; echo PID=$pid.\r");
    // The echo of the line holds "PID=$pid."; the shell's answer starts a line.
    std::size_t answer = std::string::npos;
    ASSERT_TRUE(session.waitUntil([&] {
      answer = session.output().find("\nPID=", mark);
      return answer != std::string::npos && session.output().find('.', answer) != std::string::npos;
    }));
    const pid_t pid = std::stoi(session.output().substr(answer + 5));
    ASSERT_TRUE(session.waitForOutput("Stopped", mark)) << session.output().substr(mark);
    // In the background the terminal is the shell's: not one byte, not one setting changed.
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
    EXPECT_TRUE(sameSettings(session.settingsNow(), session.startSettings));

    mark = session.output().size();
    switch (c.state) {
      case State::Stopped:
        session.type("kill %1\r");
        break;
      case State::ContinuedInTheBackground:
        session.type("bg\r");
        ASSERT_TRUE(session.waitForOutput("Stopped", mark)) << "not stopped again";
        session.type("kill -HUP %1\r");
        break;
      case State::BroughtToTheForeground:
        session.type("fg\r");
        ASSERT_TRUE(session.waitForText("Press any key to start."));
        EXPECT_TRUE(session.screen.taken());
        ASSERT_EQ(::kill(pid, c.signal), 0);
        break;
    }
    // A program left stopped never goes.
    ASSERT_TRUE(session.waitUntil([&] { return processState(pid) == '?'; }))
        << session.output().substr(mark);
    session.type(c.state == State::BroughtToTheForeground ? "echo EXIT=$?.\r"
                                                          : "wait $pid; echo EXIT=$?.\r");
    EXPECT_TRUE(session.waitForOutput("EXIT=" + std::to_string(128 + c.signal) + ".", mark))
        << session.output().substr(mark);
    EXPECT_TRUE(session.screen.givenBack());
    EXPECT_TRUE(sameSettings(session.settingsNow(), session.startSettings));
    if (c.state != State::BroughtToTheForeground) {
      EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
    }
  }
}

}  // namespace
