// SPDX-License-Identifier: MIT
// `attenuator design --frequency` in process: the text of the sweep.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_design.h"

namespace {

using namespace design_test;

// The lines from the one that starts with `first` to the end.
std::vector<std::string> linesFrom(const std::string& text, const std::string& first) {
  std::vector<std::string> lines;
  std::istringstream in(text.substr(text.find(first)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// About ten rows of a long sweep, its first and last frequencies among them; every row of a
// short one; each line within 80 columns.
TEST(FrequencyText, ATableOfAboutTenFrequencies) {
  const Outcome r = run({"pi", "--loss", "20", "--package", "0603", "--frequency", "1M:6G"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = linesFrom(r.out, "Frequency response");
  ASSERT_GE(lines.size(), 15u);
  EXPECT_EQ(lines[0],
            "Frequency response, each part a 0603 thick-film chip (0.4 nH in series, 0.05 pF");
  EXPECT_EQ(lines[1], "across, 0.05 pF at each pad):");
  EXPECT_EQ(lines[2], "   Frequency        Loss       RL in      RL out");
  EXPECT_EQ(lines[3].substr(0, 12), "   1.000 MHz");
  EXPECT_EQ(lines[13].substr(0, 12), "   6.000 GHz");
  EXPECT_EQ(lines[14].substr(0, 30),
            "Loss within \xC2\xB1"
            "0.5 dB of DC to ");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 84u) << line;

  const Outcome few = run({"t", "--loss", "10", "--package", "1206", "--frequency", "1M:1G:4"});
  ASSERT_EQ(few.status, 0) << few.err;
  const std::vector<std::string> rows = linesFrom(few.out, "   Frequency");
  EXPECT_EQ(rows[1].substr(0, 12), "   1.000 MHz");
  EXPECT_EQ(rows[2].substr(0, 12), "   10.00 MHz");
  EXPECT_EQ(rows[4].substr(0, 12), "   1.000 GHz");
  EXPECT_EQ(rows[5].substr(0, 4), "Loss");
}

// The text with its lines joined, for a sentence that wraps.
std::string joined(std::string text) {
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return text;
}

// A limit that holds over the whole sweep, one that fails at its first frequency, and a 40 dB
// pad that is flatter as two sections of 20 dB.
TEST(FrequencyText, TheUsableBandwidthInASentence) {
  const Outcome low = run({"pi", "--loss", "20", "--package", "0603", "--frequency", "1M:100M",
                           "--bandwidth-return-loss", "60"});
  ASSERT_EQ(low.status, 0) << low.err;
  EXPECT_NE(joined(low.out).find("Loss within \xC2\xB1"
                                 "0.5 dB of DC over the whole sweep (to 100 MHz); "
                                 "return loss \xE2\x89\xA5 60 dB not even at 1 MHz."),
            std::string::npos)
      << low.out;

  const Outcome forty = run({"pi", "--loss", "40", "--package", "0603", "--frequency", "1M:20G"});
  ASSERT_EQ(forty.status, 0) << forty.err;
  EXPECT_NE(joined(forty.out).find(
                "Flatter as two sections of 20 dB each (R4 62 \xCE\xA9, R5 240 \xCE\xA9, "
                "R6 62 \xCE\xA9): loss within"),
            std::string::npos)
      << forty.out;
  const Outcome three = run({"pi", "--loss", "3", "--package", "0603", "--frequency", "1M:20G"});
  EXPECT_EQ(three.out.find("Flatter"), std::string::npos) << three.out;
}

}  // namespace
