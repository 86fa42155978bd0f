// SPDX-License-Identifier: MIT
// Every signal whose default action ends the process, sent to the program in a pseudo-terminal
// in the middle of an entry line: the terminal comes back as it was, and the process ends by
// that very signal, so that its parent sees it (a shell shows 128 + n) and a core dump still
// happens where one is due.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>

#include "tests/support/pty_program.h"

namespace {

using testing_support::PtyProgram;
using testing_support::sameSettings;

TEST(HostileSignals, EveryEndingSignalGivesTheTerminalBackAndEndsByThatSignal) {
  // SIGINT is left out: it is the break request, the program's own end with status 0.
  const int signals[] = {SIGHUP,  SIGQUIT,   SIGILL,  SIGTRAP,  SIGABRT,      SIGBUS,
                         SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2,  SIGPIPE,      SIGALRM,
                         SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ,  SIGVTALRM,    SIGPROF,
                         SIGIO,   SIGPWR,    SIGSYS,  SIGRTMIN, SIGRTMIN + 7, SIGRTMAX};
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
    ASSERT_TRUE(WIFSIGNALED(program.status)) << "exited with status " << WEXITSTATUS(program.status)
                                             << " instead of ending by the signal";
    EXPECT_EQ(WTERMSIG(program.status), signal);
    EXPECT_TRUE(sameSettings(program.settingsNow(), program.startSettings)) << "raw mode left on";
    EXPECT_TRUE(program.screen.givenBack()) << "alternate screen, cursor or keyboard modes left";
  }
}

}  // namespace
