// SPDX-License-Identifier: MIT
#pragma once
// Designs for scripts and spreadsheets: JSON with a fixed shape, and CSV with the same fields.
// Base units (ohms, watts, dB), full double precision; null (an empty CSV field) where a
// figure does not apply: no series, no power, a resistor that is not there, a perfect match.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "design/design_writer.h"
#include "design/json_layout.h"
#include "design/known_numbers.h"
#include "pads/packages.h"
#include "pads/pad_design.h"

namespace design {

// "package": the chips a pad or a bank is built of and their rating at the ambient (°C); null
// without a package.
void writePackage(JsonLayout& json, const std::optional<pads::Package>& package, double ambient);

// A resistor's figures, its connection and its parts, as a design's JSON and a step
// attenuator's give them, inside an object that the caller opens and closes.
void writeResistorFigures(JsonLayout& json, const pads::ResistorFigures& resistor);

// One object, or with `asArray` an array of them, each laid out as it is formatted; finish()
// closes the array. Nothing is built in memory but the text of one design.
class JsonWriter final : public DesignWriter {
 public:
  JsonWriter(std::ostream& out, bool asArray) : DesignWriter(out), asArray_(asArray) {}
  std::unique_ptr<RowFormatter> formatter() const override;
  void finish() override;

 private:
  bool asArray_;
};

// A header row, then one row a resistor and design as each design is formatted. A table's
// formatters keep the text of their numbers for the rows after.
class CsvWriter final : public DesignWriter {
 public:
  CsvWriter(std::ostream& out, bool table) : DesignWriter(out), table_(table) {}
  void begin() override;
  std::unique_ptr<RowFormatter> formatter() const override;

 private:
  bool table_;
};

}  // namespace design
