// SPDX-License-Identifier: MIT
// Terminals of any size: the too-small message fitted to what there is, and a size change
// noticed without SIGWINCH, as in a session that has no controlling terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_state.h"
#include "terminal/presenter.h"
#include "tests/support/pty_program.h"

namespace {

using terminal::Charset;
using terminal::ColourDepth;
using terminal::Presenter;
using terminal::TerminalSize;

TEST(HostileSize, TheTooSmallMessageFitsTheTerminalAndNeverCutsAFigure) {
  struct Case {
    TerminalSize size;  // rows, columns
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{25, 79}, {"The attenuator needs a terminal of 80 x 25; this one is 79 x 25."}},
      {{5, 40}, {"The attenuator needs a terminal of", "80 x 25; this one is 40 x 5."}},
      // The sentence would take 8 rows of 10: the short form, wrapped.
      {{5, 10}, {"Needs", "80x25, has", "10x5"}},
      {{1, 30}, {"Needs 80x25, has 30x1"}},
      // Room for one row: what fits whole.
      {{1, 12}, {"Needs 80x25,"}},
      {{2, 5}, {"Needs"}},
      {{3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
    std::string expected = "\x1b[0m\x1b[H\x1b[2J";
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      if (i > 0) expected += "\x1b[" + std::to_string(i + 1) + ";1H";
      expected += c.rows[i];
    }
    Presenter presenter(ColourDepth::Direct, Charset::Utf8);
    presenter.resize(c.size);
    EXPECT_EQ(presenter.frame(console::ScreenState{}), expected);
  }
}

TEST(HostileSize, WithoutAControllingTerminalASizeChangeIsNoticedAllTheSame) {
  testing_support::PtyOptions options;
  options.controllingTerminal = false;  // as under `setsid -w`: no SIGWINCH ever comes
  testing_support::PtyProgram program(options);
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.waitForText("Press any key to start."));
  program.resize(20, 70);
  ASSERT_TRUE(program.waitForText("needs a terminal of 80 x 25; this one is 70 x 20."));
  program.resize(25, 80);
  ASSERT_TRUE(program.waitForText("Press any key to start."));
  EXPECT_FALSE(program.screen.shows("needs a terminal"));
  program.type(" ");  // the program goes on as usual
  EXPECT_TRUE(program.waitForText("Enter P for PI-network attenuator"));
}

}  // namespace
