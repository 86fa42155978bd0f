// SPDX-License-Identifier: MIT
// The built program's answers to --help, --version and words that no mode knows.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "usage/usage.h"
#include "usage/version.h"

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// The built program with these arguments, standard input from /dev/null. A program that does
// not answer within 10 s is killed, so that a hang fails the test.
Outcome runProgram(const std::vector<std::string>& arguments) {
  const char* binary = std::getenv("ATTENUATOR_BINARY");
  EXPECT_NE(binary, nullptr) << "ATTENUATOR_BINARY is not set";
  Outcome run;
  if (binary == nullptr) return run;
  std::vector<const char*> argv{binary};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  int out[2];
  int err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    ::execv(binary, const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  run.out = readAll(out[0]);  // the answers are short: stderr cannot fill up meanwhile
  run.err = readAll(err[0]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// "1.0.0", "12.3.45": three whole numbers between points.
bool isThreePartVersion(std::string_view version) {
  int parts = 1;
  bool digitBefore = false;
  for (const char c : version) {
    if (c == '.' && digitBefore) {
      ++parts;
      digitBefore = false;
    } else if (c >= '0' && c <= '9') {
      digitBefore = true;
    } else {
      return false;
    }
  }
  return parts == 3 && digitBefore;
}

TEST(CommandLine, HelpTellsEveryModeTheEnvironmentAndTheExitStatuses) {
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    const Outcome run = runProgram({word});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("Usage: attenuator "));
    for (const char* mention :
         {"stream mode", "--window", "--scale N", "attenuator design NETWORK", "--loss",
          "--min-loss", "--pin", "ESCDELAY", "DISPLAY", "Ctrl-Break", "128+N", "man attenuator"}) {
      EXPECT_NE(run.out.find(mention), std::string::npos) << mention;
    }
    for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 "}) {
      EXPECT_NE(run.out.find(status), std::string::npos) << "exit status" << status;
    }
  }
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
  std::istringstream lines(runProgram({"--help"}).out);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LT(line.size(), 80U) << "line " << number << ": " << line;
  }
  EXPECT_GT(number, 20);
}

TEST(CommandLine, VersionIsTheProjectsOne) {
  const Outcome run = runProgram({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, std::string("attenuator ") + usage::kVersion + "\n");
  EXPECT_TRUE(isThreePartVersion(usage::kVersion)) << usage::kVersion;
}

TEST(CommandLine, AnUnknownWordIsOneLineOnStandardErrorAndStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "attenuator: unknown option '--bogus'; see 'attenuator --help'\n"},
      {{"-x"}, "attenuator: unknown option '-x'; see 'attenuator --help'\n"},
      {{"pi"}, "attenuator: unknown command 'pi'; see 'attenuator --help'\n"},
      {{"--bogus", "pi"}, "attenuator: unknown option '--bogus'; see 'attenuator --help'\n"},
      // An echoed word never clears the terminal or breaks the line.
      {{"--\x1b[2J"}, "attenuator: unknown option '--\\x1b[2J'; see 'attenuator --help'\n"},
      {{"p\ni"}, "attenuator: unknown command 'p\\ni'; see 'attenuator --help'\n"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments.back());
    const Outcome run = runProgram(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, message);
  }
}

// Each command line goes to the one command that its words call for: `design` only as the first
// word, --help and --version wherever they stand (the first of them wins) and before the
// window's words, which go to the window's program to judge, bad ones too.
TEST(CommandLine, EachCommandLineReachesTheCommandItsWordsCallFor) {
  const std::string help = usage::helpText();
  const std::string version = usage::versionText();
  const std::string windowUse = "; use: attenuator --window [--scale N], N a whole number 1-16\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string outStart;
    std::string err;
  } cases[] = {
      {{"design", "--help"}, 0, "Usage:\n  attenuator design NETWORK", ""},
      {{"--help", "design"}, 0, help, ""},
      {{"--window", "--help"}, 0, help, ""},
      {{"--scale", "2", "--version"}, 0, version, ""},
      {{"--version", "--help"}, 0, version, ""},
      {{"--help", "--scale", "3", "--window"}, 0, help, ""},
      // A word that no command knows is a usage error beside --help or --version too.
      {{"--help", "x"}, 2, "", "attenuator: unknown command 'x'; see 'attenuator --help'\n"},
      {{"pi", "-h"}, 2, "", "attenuator: unknown command 'pi'; see 'attenuator --help'\n"},
      {{"--version", "--bogus"},
       2,
       "",
       "attenuator: unknown option '--bogus'; see 'attenuator --help'\n"},
      {{"--window", "--colour"}, 2, "", "attenuator: unknown argument '--colour'" + windowUse},
      {{"--bogus", "--window"}, 2, "", "attenuator: unknown argument '--bogus'" + windowUse},
      {{"--scale", "2"}, 2, "", "attenuator: --scale goes with --window" + windowUse},
      {{"--window", "--scale=0"}, 2, "", "attenuator: bad scale '0'" + windowUse},
  };
  for (const auto& [arguments, status, outStart, err] : cases) {
    SCOPED_TRACE(arguments.front() + " " + arguments.back());
    const Outcome run = runProgram(arguments);
    EXPECT_EQ(run.status, status);
    EXPECT_TRUE(run.out.starts_with(outStart)) << run.out;
    if (outStart.empty()) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(run.err, err);
  }
}

}  // namespace
