// SPDX-License-Identifier: MIT
#pragma once
// What every format's writer does: takes the designs one at a time as they are computed, and
// ends the document once they are all written.

#include <memory>
#include <ostream>

#include "design/output_format.h"
#include "pads/pad_design.h"

namespace design {

class DesignWriter {
 public:
  virtual ~DesignWriter() = default;
  virtual void add(const pads::PadDesign& design) = 0;
  // After the last design: what closes the document (a JSON array, `.end`), if anything.
  virtual void finish() {}
};

// The writer of `format` on `out`: of one design, or with `table` of one design a loss; with
// `bench` the SPICE subcircuit of one design in a whole ngspice deck.
std::unique_ptr<DesignWriter> makeDesignWriter(OutputFormat format, std::ostream& out, bool table,
                                               bool bench = false);

}  // namespace design
