// Starts that must not take the terminal: on a terminal that cannot place the cursor, and in
// the background of a shell with job control.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "tests/support/pty_program.h"

namespace {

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

}  // namespace
