// SPDX-License-Identifier: MIT
#pragma once
// What every format's writer does: takes the designs one at a time as they are computed, and
// ends the document once they are all written. A design's text is made apart from the writing
// (by a RowFormatter, on whichever thread made the design), so that a table's rows can be
// formatted on several threads at once and only written in order.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "design/output_format.h"
#include "pads/pad_design.h"

namespace design {

// Makes the text of designs, for one thread at a time. What it keeps from row to row (the text
// of numbers written before) changes how fast, never what, it formats.
class RowFormatter {
 public:
  virtual ~RowFormatter() = default;
  // Appends to `text` what `design` adds to the document as its design `row` (0 the first):
  // what goes before the first design with it, and a separator before any other. Some of it
  // may wait for endBlock().
  virtual void format(const pads::PadDesign& design, int row, std::string& text) = 0;
  // After the last of a block of rows formatted one after another into `text`: appends what
  // they left waiting (a table's JSON formats the numbers of a block together).
  virtual void endBlock([[maybe_unused]] std::string& text) {}
};

class DesignWriter {
 public:
  virtual ~DesignWriter() = default;
  // What goes out before the first design, if anything (a CSV header): for a table before its
  // first row is designed, for a single design once it is made.
  virtual void begin() {}
  // A formatter of this writer's designs, each of whose text stands alone; none (nullptr) where
  // a design's text depends on those before it (a SPICE subcircuit's name), whose designs are
  // formatted in order by add().
  virtual std::unique_ptr<RowFormatter> formatter() const { return nullptr; }
  // Writes the text a formatter made of the next design, in order.
  void write(std::string_view text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // Formats the next design and writes it.
  virtual void add(const pads::PadDesign& design);
  // After the last design: what closes the document (a JSON array, `.end`), if anything.
  virtual void finish() {}

 protected:
  explicit DesignWriter(std::ostream& out) : out_(out) {}
  std::ostream& out_;

 private:
  std::unique_ptr<RowFormatter> own_;  // add()'s formatter, made at its first design
  int added_ = 0;                      // designs add() has formatted
  std::string text_;                   // add()'s text of a design, reused
};

// The writer of `format` on `out`: of one design, or with `table` of one design a loss; with
// `bench` the SPICE subcircuit of one design in a whole ngspice deck. It writes nothing until
// begin().
std::unique_ptr<DesignWriter> makeDesignWriter(OutputFormat format, std::ostream& out, bool table,
                                               bool bench = false);

}  // namespace design
