// SPDX-License-Identifier: MIT
#include "design/row_formatters.h"

#include <utility>

namespace design {

void RowFormatters::format(const pads::PadDesign& design, int row, std::string& text) {
  std::unique_ptr<RowFormatter> formatter;
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      formatter = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  if (!formatter) formatter = writer_.formatter();
  formatter->format(design, row, text);
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(formatter));
}

}  // namespace design
