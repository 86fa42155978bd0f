// SPDX-License-Identifier: MIT
#include "design/design_writer.h"

#include "design/data.h"
#include "design/spice.h"
#include "design/spice_bench.h"
#include "design/text.h"
#include "design/touchstone.h"

namespace design {

void DesignWriter::add(const pads::PadDesign& design) {
  if (!own_) own_ = formatter();
  text_.clear();
  own_->format(design, added_++, text_);
  own_->endBlock(text_);
  write(text_);
}

std::unique_ptr<DesignWriter> makeDesignWriter(OutputFormat format, std::ostream& out, bool table,
                                               bool bench) {
  switch (format) {
    case OutputFormat::Text:
      return std::make_unique<TextWriter>(out, table);
    case OutputFormat::Json:
      return std::make_unique<JsonWriter>(out, table);
    case OutputFormat::Csv:
      return std::make_unique<CsvWriter>(out, table);
    case OutputFormat::Touchstone:
      return std::make_unique<TouchstoneWriter>(out);
    case OutputFormat::Spice:
      if (bench) return std::make_unique<SpiceBenchWriter>(out);
      break;
  }
  return std::make_unique<SpiceWriter>(out);
}

}  // namespace design
