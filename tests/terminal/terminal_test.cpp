// SPDX-License-Identifier: MIT
// The terminal's state (terminal/terminal.*) with the real program in a pseudo-terminal: every
// signal that ends the process gives the terminal back and ends it by that signal; stops, seen
// coming or not, and every continue take it again; a start in the background or on a terminal
// that cannot place the cursor leaves it untouched.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/pty_program.h"

namespace {

using testing_support::PtyProgram;
using testing_support::sameSettings;

TEST(HostileSignals, EveryEndingSignalGivesTheTerminalBackAndEndsByThatSignal) {
  const int signals[] = {SIGINT,    SIGHUP,   SIGQUIT,      SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                         SIGFPE,    SIGUSR1,  SIGSEGV,      SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                         SIGSTKFLT, SIGXCPU,  SIGXFSZ,      SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
                         SIGSYS,    SIGRTMIN, SIGRTMIN + 7, SIGRTMAX};
  for (const int signal : signals) {
    SCOPED_TRACE(std::string(::strsignal(signal)) + " (" + std::to_string(signal) + ")");
    PtyProgram program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.goToFirstEntry());
    program.type("12");
    ASSERT_TRUE(program.waitForText("Enter power IN  ? 12"));
    ASSERT_TRUE(program.screen.taken());

    ASSERT_EQ(::kill(program.pid(), signal), 0);
    ASSERT_TRUE(program.waitForEnd());
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(program.status) && WEXITSTATUS(program.status) == 0)
          << "the break request is the program's own end, status 0";
    } else {
      ASSERT_TRUE(WIFSIGNALED(program.status))
          << "exited with status " << WEXITSTATUS(program.status)
          << " instead of ending by the signal";
      EXPECT_EQ(WTERMSIG(program.status), signal);
    }
    EXPECT_TRUE(sameSettings(program.settingsNow(), program.startSettings)) << "raw mode left on";
    EXPECT_TRUE(program.screen.givenBack()) << "alternate screen, cursor or keyboard modes left";
  }
}

}  // namespace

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

// An interactive shell with job control on the terminal, its prompt "$ ", without line editing.
testing_support::PtyOptions shell() {
  testing_support::PtyOptions options;
  options.command = {"/bin/bash", "--norc", "--noprofile", "--noediting", "-i"};
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  options.environment = {"PS1=$ ", "HISTFILE=/dev/null",
                         std::string("ATTENUATOR_BINARY=") + (binary ? binary : "")};
  return options;
}

// The one child of `parent` (the program a shell runs in the foreground), or 0.
pid_t childOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

TEST(HostileStop, AStopFromTheKeyboardGivesTheTerminalBackFirstAndFgTakesItAgain) {
  PtyProgram session(shell());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.waitForOutput("$ ", 0));
  session.type("\"$ATTENUATOR_BINARY\"\r");
  ASSERT_TRUE(session.waitForText("Press any key to start."));
  session.type(" p");
  ASSERT_TRUE(session.waitForText("Enter power IN  ?"));
  session.type("42");
  ASSERT_TRUE(session.waitForText("Enter power IN  ? 42"));
  pid_t program = 0;
  ASSERT_TRUE(session.waitUntil([&] { return (program = childOf(session.pid())) > 0; }));

  std::size_t mark = session.output().size();
  ASSERT_EQ(::kill(program, SIGTSTP), 0);
  ASSERT_TRUE(session.waitForOutput("Stopped", mark)) << session.output().substr(mark);
  EXPECT_EQ(processState(program), 'T');
  // Given back by the program before it stopped: the main screen, the cursor shown, the
  // keyboard mode popped.
  EXPECT_TRUE(session.screen.givenBack());

  mark = session.output().size();
  session.type("fg\r");
  EXPECT_TRUE(session.waitUntil([&] {
    return session.screen.taken() && session.screen.shows("Enter power IN  ? 42");
  })) << session.output().substr(mark);
  session.type(
      "\x7f"
      "7");
  EXPECT_TRUE(session.waitForText("Enter power IN  ? 47")) << session.screen.row(2);
  ::kill(program, SIGTERM);
}

}  // namespace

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

TEST(HostileStart, StartedInTheBackgroundItWaitsStoppedAndEndsAtOnceInEveryState) {
  enum class State { Stopped, ContinuedInTheBackground, BroughtToTheForeground };
  struct Case {
    const char* name;
    State state;
    int signal;
  };
  const Case cases[] = {
      {"stopped, then SIGTERM and SIGCONT (kill %1)", State::Stopped, SIGTERM},
      {"continued by bg, then SIGHUP and SIGCONT (kill -HUP %1)", State::ContinuedInTheBackground,
       SIGHUP},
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
        break;
      case State::ContinuedInTheBackground: {
        session.type("bg\r");
        // bash tells a job's stop at once (set -b), but one that comes while `bg` itself is
        // still running it may keep for a prompt that is already out; `jobs` then tells it.
        const auto stoppedAgain = [&] {
          return session.output().find("Stopped", mark) != std::string::npos;
        };
        if (!session.waitUntil(stoppedAgain, std::chrono::seconds{5})) session.type("jobs\r");
        ASSERT_TRUE(session.waitUntil(stoppedAgain)) << "not stopped again";
        break;
      }
      case State::BroughtToTheForeground:
        session.type("fg\r");
        ASSERT_TRUE(session.waitForText("Press any key to start."));
        EXPECT_TRUE(session.screen.taken());
        break;
    }
    // A stopped process takes a caught signal only once continued, so the shell's `kill %1`
    // sends SIGCONT after it; these are its two signals. Not typed as `kill %1`: bash may then
    // miss the end of a job that dies at once after the SIGCONT, and go on showing it
    // "Stopped", never reaped, `wait` answering 150.
    ASSERT_EQ(::kill(pid, c.signal), 0);
    if (c.state != State::BroughtToTheForeground) {
      ASSERT_EQ(::kill(pid, SIGCONT), 0);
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
