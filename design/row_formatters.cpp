// SPDX-License-Identifier: MIT
#include "design/row_formatters.h"

#include <utility>

namespace design {

// The lock covers only taking and returning a formatter, so rows are formatted concurrently; a
// formatter that throws is destroyed, not returned to idle_.
void RowFormatters::format(const pads::PadDesign& design, int row, std::string& text) {
  Idle held;
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      held = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  // Runs without the lock, so several threads may be in writer_.formatter() at once.
  if (!held.formatter) held.formatter = writer_.formatter();
  const std::size_t from = text.size();
  text.reserve(from + held.lastSize);
  held.formatter->format(design, row, text);
  held.lastSize = text.size() - from;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(held));
}

}  // namespace design
