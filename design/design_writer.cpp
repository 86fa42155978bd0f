// SPDX-License-Identifier: MIT
#include "design/design_writer.h"

#include "design/data.h"
#include "design/spice.h"
#include "design/text.h"

namespace design {

std::unique_ptr<DesignWriter> makeDesignWriter(OutputFormat format, std::ostream& out, bool table) {
  switch (format) {
    case OutputFormat::Text:
      return std::make_unique<TextWriter>(out, table);
    case OutputFormat::Json:
      return std::make_unique<JsonWriter>(out, table);
    case OutputFormat::Csv:
      return std::make_unique<CsvWriter>(out);
    case OutputFormat::Spice:
      break;
  }
  return std::make_unique<SpiceWriter>(out);
}

}  // namespace design
