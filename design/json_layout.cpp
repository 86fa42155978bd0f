// SPDX-License-Identifier: MIT
#include "design/json_layout.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace design {

namespace {

std::string quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump();
}

}  // namespace

void JsonLayout::indent(int depth) {
  for (int i = 0; i < depth; ++i) out_ << "  ";
}

void JsonLayout::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  out_ << (any_[depth_] ? ",\n" : "\n");
  any_[depth_] = true;
  indent(depth_);
}

void JsonLayout::key(std::string_view name) {
  beforeValue();
  out_ << quoted(name) << ": ";
  afterKey_ = true;
}

void JsonLayout::begin(char bracket) {
  beforeValue();
  out_ << bracket;
  // The designs nest three deep; a deeper document is a fault of the writer's caller.
  if (depth_ + 1 >= kDeepest) throw std::logic_error("JSON nested too deep");
  any_[++depth_] = false;
}

void JsonLayout::end(char bracket) {
  if (any_[depth_]) {
    out_ << '\n';
    indent(depth_ - 1);
  }
  out_ << bracket;
  --depth_;
}

void JsonLayout::number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) {
    null();
    return;
  }
  beforeValue();
  out_ << nlohmann::json(*value).dump();
}

void JsonLayout::string(std::string_view text) {
  beforeValue();
  out_ << quoted(text);
}

void JsonLayout::null() {
  beforeValue();
  out_ << "null";
}

}  // namespace design
