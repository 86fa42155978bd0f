// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildOptions;
using testing_support::programUnderTest;
using testing_support::runChild;

// `attenuator` copied alone into a folder of its own, as the terminal package installs it
// without the window's: `--window` finds no window program beside it, nor in the package's
// folder, and names the package that brings it.
TEST(WindowProgram, AMissingWindowProgramIsOneLineAndStatusTwo) {
  const fs::path folder =
      fs::temp_directory_path() / ("attenuator-alone-" + std::to_string(::getpid()));
  fs::create_directories(folder / "bin");
  const fs::path alone = folder / "bin" / "attenuator";
  fs::copy_file(programUnderTest(), alone, fs::copy_options::overwrite_existing);

  ChildOptions options;
  options.arguments = {"--window"};
  const testing_support::ChildRun run = runChild(alone.string(), options);
  fs::remove_all(folder);

  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "attenuator: --window: the window comes with the attenuator-window package, which "
            "is not installed; install it to open the window\n");
}

}  // namespace
