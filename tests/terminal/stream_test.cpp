// SPDX-License-Identifier: MIT
// Stream mode (terminal/stream.*): keys from a pipe, the pages as text on standard output; and
// under a careless environment: a break byte in the same read as the keys before it, an input
// that cannot be read, and an output that is full, closed, or non-blocking behind a slow reader.

#include "terminal/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

using testing_support::ChildOutput;
using testing_support::ChildRun;

// The built program with `input` as its standard input (one file, so that the program reads it
// in chunks as large as it asks for) and its standard output as `output` says.
ChildRun runProgram(const std::string& input, ChildOutput output = ChildOutput::Read) {
  const std::string binary = testing_support::programUnderTest();
  EXPECT_FALSE(binary.empty()) << "ATTENUATOR_BINARY is not set";
  if (binary.empty()) return {};
  ChildRun run = testing_support::runChild(binary, {.input = input, .output = output});
  EXPECT_FALSE(run.timedOut) << "the program did not end within 30 s";
  return run;
}

std::vector<std::string> pagesOf(const std::string& out) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t at; (at = out.find("\f\n", start)) != std::string::npos; start = at + 2) {
    pages.push_back(out.substr(start, at - start));
  }
  pages.push_back(out.substr(start));
  return pages;
}

std::string repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}
std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// A page from its rows as listed (row 1 first); the rest of the 25 rows are empty.
std::string page(const std::vector<std::string>& rows) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    if (row < static_cast<int>(rows.size())) text += rows[static_cast<std::size_t>(row)];
    text += '\n';
  }
  return text;
}

// A row of the title box: the text from column 2, the right border in column 78.
std::string bordered(const std::string& text) {
  return "║" + text + blanks(76 - static_cast<int>(text.size())) + "║";
}

const std::string kChoicePage = page({
    "",
    blanks(20) + "╔" + repeat("═", 35) + "╗",
    blanks(20) + "║" + blanks(35) + "║",
    blanks(20) + "║ Enter T for  T-network attenuator ║",
    blanks(20) + "║" + blanks(35) + "║",
    blanks(20) + "║ Enter P for PI-network attenuator ║",
    blanks(20) + "║" + blanks(35) + "║",
    blanks(20) + "╚" + repeat("═", 35) + "╝",
});

// The title page but for row 11, whose text is free.
void expectTitlePage(const std::string& shown) {
  std::vector<std::string> expected = {
      "╔" + repeat("═", 26) + " RESISTIVE ATTENUATORS " + repeat("═", 27) + "╗",
      bordered(""),
      bordered(blanks(8) + " For attenuating RF-Power or matching different impedances."),
      bordered(""),
      bordered("   If you get negative resistance-values, the matching-ratio is too large."),
      bordered(""),
      bordered("                       Try matching in two steps."),
      bordered(""),
      bordered("    Enter 0 as power IN if wattage is not needed or attenuation is known."),
      bordered(""),
      "row 11",
      "╚" + repeat("═", 76) + "╝",
      blanks(26) + "Press any key to start.",
  };
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(shown.substr(start, end - start));
  }
  ASSERT_EQ(rows.size(), 25u) << shown;
  const std::string free = rows[10];
  EXPECT_EQ(free.substr(0, 3), "║");
  EXPECT_EQ(free.size(), 76 + 2 * std::string("║").size()) << "right border in column 78";
  rows[10] = "row 11";
  EXPECT_EQ(rows, [&] {
    expected.resize(25);
    return expected;
  }());
}

TEST(StreamMode, OneCalculationPrintsItsFourPages) {
  const ChildRun run = runProgram("xp100\r1\r50\r50\rn");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no escape sequences";
  const std::vector<std::string> pages = pagesOf(run.out);
  ASSERT_EQ(pages.size(), 4u) << run.out;
  expectTitlePage(pages[0]);
  EXPECT_EQ(pages[1], kChoicePage);
  EXPECT_EQ(pages[2], page({
                          "",
                          blanks(29) + "Enter power IN  ? 100",
                          "",
                          blanks(29) + "Enter power OUT ? 1",
                          "",
                          blanks(29) + "INPUT impedance ? 50",
                          "",
                          blanks(29) + "OUTPUT impedance? 50",
                          "",
                          blanks(26) + "Attenuation       20.0 dB",
                      }));
  EXPECT_EQ(pages[3], page({
                          "",
                          blanks(22) + "┌" + repeat("─", 31) + "┐",
                          blanks(22) + "│Unbalanced resistive attenuator│",
                          blanks(22) + "└" + repeat("─", 31) + "┘",
                          "",
                          blanks(33) + "PI-network",
                          "",
                          blanks(19) + "Z(IN)= 50 ohms         Z(OUT)= 50 ohms",
                          "",
                          blanks(19) + "Att.        R4          R5          R6",
                          blanks(19) + "-dB        ohms        ohms        ohms",
                          blanks(17) + repeat("─", 43),
                          blanks(19) + "20.0       61.1        247.5       61.1",
                          "",
                          // 100 W into 61.1 ohms at 70.7 V; 63.6 V across 247.5; 7.07 V.
                          blanks(19) + "Watts ==== 81.8         16.4        0.8",
                          "",
                          blanks(28) + "o────┬────████────┬────o",
                          blanks(33) + "│     R5     │",
                          blanks(33) + "█R4          █R6",
                          blanks(33) + "│            │",
                          blanks(33) + "┴            ┴",
                          "",
                          blanks(28) + "Another calculation Y/N ?",
                      }));
}

TEST(StreamMode, LineFeedsAndCarriageReturnLineFeedsAreEnterToo) {
  const ChildRun byCarriageReturns = runProgram("xp100\r1\r50\r50\rn");
  ASSERT_EQ(pagesOf(byCarriageReturns.out).size(), 4u);
  for (const char* script : {"xp100\n1\n50\n50\nn\n", "xp100\r\n1\r\n50\r\n50\r\nn\r\n"}) {
    const ChildRun run = runProgram(script);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, byCarriageReturns.out) << script;
  }
}

TEST(StreamMode, RunTimeErrorIsOnThePageAndOnStandardError) {
  const ChildRun run = runProgram("xp10\r0\r50\r50\r");  // power OUT 0: division by zero
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error 11  at pgm-ctr: 784\n");
  const std::vector<std::string> pages = pagesOf(run.out);
  ASSERT_EQ(pages.size(), 3u) << run.out;
  EXPECT_EQ(pages[2], page({
                          "",
                          blanks(29) + "Enter power IN  ? 10",
                          "",
                          blanks(29) + "Enter power OUT ? 0",
                          "",
                          blanks(29) + "INPUT impedance ? 50",
                          "",
                          blanks(29) + "OUTPUT impedance? 50",
                          "",
                          "",
                          "Error 11  at pgm-ctr: 784",
                      }));
}

TEST(StreamMode, ExtremeEntriesReportTheFirstFormulaThatOverflows) {
  // Two of the dialogue's error-path cases through the built program. T, 3E38 to 3E38 ohms,
  // 0.0001 dB: k = 1, a = 1.0000115, q1 = b / d = 8.7E4, so R2 = q1 x 3E38. PI, 3E38 to
  // 3E36 ohms (k = 100), -23 dB: a = 0.708, R4 = 3E38 x (a^2 - k) / (a^2 + k - 2ka) = 7.3E38.
  for (const auto& [keys, report] :
       {std::pair{" t0\r3e38\r3e38\r0.0001\r", "Error 6  at pgm-ctr: 1428\n"},
        std::pair{" p0\r3e38\r3e36\r-23\r", "Error 6  at pgm-ctr: 1961\n"}}) {
    const ChildRun run = runProgram(keys);
    EXPECT_EQ(run.status, 1) << keys;
    EXPECT_EQ(run.err, report) << keys;
  }
}

TEST(StreamMode, ReaderThatStopsEarlyDoesNotKillTheProgram) {
  const ChildRun normal = runProgram("xp100\r1\r50\r50\rn", ChildOutput::ReaderGone);
  EXPECT_EQ(normal.status, 0);
  const ChildRun failing = runProgram("xp10\r0\r50\r50\r", ChildOutput::ReaderGone);
  EXPECT_EQ(failing.status, 1);
  EXPECT_EQ(failing.err, "Error 11  at pgm-ctr: 784\n");
}

TEST(StreamMode, EndOfInputEndsAsTheBreakDoes) {
  const ChildRun run = runProgram("x");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> pages = pagesOf(run.out);
  ASSERT_EQ(pages.size(), 2u) << run.out;
  EXPECT_EQ(pages[1], kChoicePage);
}

TEST(StreamMode, EscAndSequencesNeedNoTiming) {
  // Esc clears the line at once, an arrow key at the choice picks the T network, and
  // Esc O P (F1) at the repeat question ends the program.
  const ChildRun run = runProgram(
      "x\x1b[A"
      "99\x1b"
      "0\r50\r50\r20\r\x1bOP");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> pages = pagesOf(run.out);
  ASSERT_EQ(pages.size(), 4u) << run.out;
  EXPECT_NE(pages[2].find("Enter power IN  ? 0\n"), std::string::npos) << pages[2];
  EXPECT_NE(pages[3].find(blanks(34) + "T-network\n"), std::string::npos) << pages[3];
}

TEST(StreamMode, EscBracketBracketTakesNoByteThatIsNoLinuxFunctionKey) {
  // Esc [ [ and a byte that is not A-E: the Enter after it still ends the entry of 12.
  const ChildRun run = runProgram("xt12\x1b[[\r1\r50\r50\rn");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> pages = pagesOf(run.out);
  ASSERT_EQ(pages.size(), 4u) << run.out;
  EXPECT_NE(pages[2].find("Enter power IN  ? 12\n"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("Enter power OUT ? 1\n"), std::string::npos) << pages[2];
}

TEST(StreamMode, PageTextTrimsEachRowAndShowsCodePage437) {
  console::ScreenState screen;
  screen.at(1, 1) = console::Cell{0xC9, 7, 0};
  screen.at(1, 2) = console::Cell{'a', 7, 0};
  screen.at(1, 3) = console::Cell{0, 7, 0};  // a character 0 shows as a blank
  screen.at(1, 4) = console::Cell{0x03, 7, 0};
  screen.at(2, 80) = console::Cell{'z', 7, 15};  // under the line editor's cursor
  EXPECT_EQ(terminal::pageText(screen), "╔a ♥\n" + blanks(79) + "z\n" + std::string(23, '\n'));
}

}  // namespace

namespace {

int occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

// One PI calculation, 100 W in, 1 W out, 50 to 50 ohms, and Y for another.
const std::string kCalculation = "p100\r1\r50\r50\ry";
constexpr const char* kResults = "Another calculation Y/N ?";

std::string calculations(int count) {
  std::string keys = "x";
  for (int i = 0; i < count; ++i) keys += kCalculation;
  return keys;
}

TEST(HostileStream, ABreakTakesEffectOnlyAfterTheKeysBeforeIt) {
  struct Case {
    const char* name;
    std::string keys;  // read in one go by the program
    int results;       // results pages before the end
    const char* lastPrompt;
  };
  const Case cases[] = {
      {"after one calculation", calculations(1) + "\x1c", 1, "Enter P for PI-network"},
      {"after thirty", calculations(30) + "\x1c", 30, "Enter P for PI-network"},
      // Typed one at a time, the break comes at the entry of the input impedance and ends
      // the program there, the keys after it unread.
      {"inside an entry",
       "xp100\r1\r\x1c"
       "50\r50\r",
       0, "INPUT impedance ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildRun run = runProgram(c.keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(occurrences(run.out, kResults), c.results);
    const std::size_t lastFormFeed = run.out.rfind("\f\n");
    const std::string lastPage =
        run.out.substr(lastFormFeed == std::string::npos ? 0 : lastFormFeed);
    EXPECT_NE(lastPage.find(c.lastPrompt), std::string::npos) << lastPage;
  }
  // At the end of the keys the break does what the end of the input does.
  EXPECT_TRUE(runProgram(calculations(30) + "\x1c").out == runProgram(calculations(30)).out);
}

TEST(HostileStream, AFailedWriteIsReportedWithStatusOne) {
  struct Case {
    ChildOutput output;
    const char* message;
  };
  for (const Case c : {Case{ChildOutput::Full, "No space left on device"},
                       Case{ChildOutput::Closed, "Bad file descriptor"}}) {
    SCOPED_TRACE(c.message);
    const ChildRun run = runProgram(calculations(3));
    const ChildRun failed = runProgram(calculations(3), c.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, std::string("attenuator: cannot write the output: ") + c.message + "\n");
  }
}

// A folder (EISDIR) or a closed descriptor (EBADF) as the input is no empty script: nothing is
// written and the reason goes to standard error.
TEST(HostileStream, AnInputThatCannotBeReadIsReportedWithStatusOne) {
  const std::string binary = testing_support::programUnderTest();
  ASSERT_FALSE(binary.empty()) << "ATTENUATOR_BINARY is not set";
  struct Case {
    const char* redirection;
    const char* reason;
  };
  for (const Case c : {Case{"< /", "Is a directory"}, Case{"0<&-", "Bad file descriptor"}}) {
    SCOPED_TRACE(c.redirection);
    const std::string output = testing_support::commandOutput("'" + binary + "' " + c.redirection +
                                                              " 2>&1; echo \"status=$?\"");
    EXPECT_EQ(output,
              std::string("attenuator: cannot read the keys: ") + c.reason + "\nstatus=1\n");
  }
}

TEST(HostileStream, ANonBlockingOutputBehindASlowReaderGetsEveryPage) {
  const ChildRun run = runProgram(calculations(200), ChildOutput::SlowReader);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(occurrences(run.out, kResults), 200);
  EXPECT_TRUE(run.out == runProgram(calculations(200)).out) << "pages lost or cut";
}

}  // namespace
