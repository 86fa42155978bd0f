// SPDX-License-Identifier: MIT
#pragma once
// The formatters of one writer for the threads that make a table's rows: each thread formats
// with one that no other thread holds meanwhile, and one is made only when every one made is
// in use, so that there are as many as threads format at once and each keeps what it learns
// (the text of the numbers it wrote) for its next rows.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "design/design_writer.h"
#include "pads/pad_design.h"

namespace design {

class RowFormatters {
 public:
  // With `first`, a formatter of `writer` made already, as the first to be used.
  RowFormatters(const DesignWriter& writer, std::unique_ptr<RowFormatter> first) : writer_(writer) {
    idle_.push_back({.formatter = std::move(first)});
  }

  // As RowFormatter::format, from any thread.
  void format(const pads::PadDesign& design, int row, std::string& text);

 private:
  const DesignWriter& writer_;
  std::mutex mutex_;
  struct Idle {
    std::unique_ptr<RowFormatter> formatter;
    // The length of the last text it made: the next is taken to be as long, so that a row's
    // text is given its room at once rather than grown to it.
    std::size_t lastSize = 0;
  };
  std::vector<Idle> idle_;  // made, and held by no thread
};

}  // namespace design
