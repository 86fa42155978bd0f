// SPDX-License-Identifier: MIT
// A design's text made apart from the writing: each block of a table's rows formatted alone, by
// any of several formatters and in any order, is the text it has inside the whole table.

#include "design/design_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/command_detail.h"
#include "design/options.h"
#include "pads/pad_design.h"

namespace {

std::string wholeOutput(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "design");
  std::ostringstream out, err;
  EXPECT_EQ(design::detail::runDesignOnCores(arguments, out, err, 1), 0) << err.str();
  return out.str();
}

TEST(DesignWriterRows, EachBlockFormattedAloneIsItsTextInTheWholeTable) {
  const std::vector<std::vector<std::string_view>> commands = {
      {"pi", "--table", "1:12:0.5", "--series", "E24", "--power", "1"},
      {"h", "--zin", "50", "--zout", "75", "--table", "6:9:0.5", "--parts", "2", "--tolerance", "1",
       "--alternatives", "2"},
      {"pi", "--table", "1:12:0.5", "--series", "E24", "--power", "1", "--format", "json"},
      {"t", "--table", "3:6:1", "--package", "0603", "--power", "0.25", "--format", "json"},
      {"bridged-t", "--table", "1:12:0.5", "--series", "E96", "--format", "csv"},
      {"splitter", "--ways", "3", "--format", "json"},
      {"o", "--zin", "50", "--zout", "75", "--loss", "10", "--power", "1", "--format", "csv"},
  };
  for (const std::vector<std::string_view>& command : commands) {
    std::string joined;
    for (const std::string_view a : command) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const design::DesignPlan plan = design::readDesignPlan(command);
    const pads::DesignBasis basis = pads::designBasis(plan.request);
    std::ostringstream out;
    const std::unique_ptr<design::DesignWriter> writer =
        design::makeDesignWriter(plan.format, out, plan.table.has_value());
    // In blocks of three rows, from the last block to the first, by two formatters in turn,
    // each of which has formatted other blocks before: no row's text may depend on what came
    // before its block, nor on which rows share it.
    const int rows = plan.designCount();
    constexpr int kBlockRows = 3;
    std::vector<std::string> texts(static_cast<std::size_t>((rows + kBlockRows - 1) / kBlockRows));
    const std::unique_ptr<design::RowFormatter> formatters[] = {writer->formatter(),
                                                                writer->formatter()};
    for (int block = static_cast<int>(texts.size()) - 1; block >= 0; --block) {
      design::RowFormatter& formatter = *formatters[block % 2];
      std::string& text = texts[static_cast<std::size_t>(block)];
      for (int row = block * kBlockRows; row < std::min(rows, (block + 1) * kBlockRows); ++row) {
        formatter.format(pads::designPad(plan.design(row), basis), row, text);
      }
      formatter.endBlock(text);
    }
    writer->begin();
    for (const std::string& text : texts) writer->write(text);
    writer->finish();
    EXPECT_EQ(out.str(), wholeOutput(command));
  }
}

}  // namespace
