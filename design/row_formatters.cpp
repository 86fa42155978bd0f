// SPDX-License-Identifier: MIT
#include "design/row_formatters.h"

#include <utility>

namespace design {

std::string RowFormatters::format(const pads::PadDesign& design, int row) {
  Idle held;
  std::string text;
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      held = std::move(idle_.back());
      idle_.pop_back();
    }
    if (!spare_.empty()) {
      text = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!held.formatter) held.formatter = writer_.formatter();
  text.clear();
  text.reserve(held.lastSize);
  held.formatter->format(design, row, text);
  held.lastSize = text.size();
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(held));
  return text;
}

void RowFormatters::giveBack(std::string&& text) {
  std::lock_guard lock(mutex_);
  spare_.push_back(std::move(text));
}

}  // namespace design
