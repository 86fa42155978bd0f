// SPDX-License-Identifier: MIT
#include "design/json_layout.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace design {

namespace {

std::string quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump();
}

// Letters, digits, '-', '.' and '_', by byte: one look-up a character.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plainBytes{};
  for (unsigned c = 'a'; c <= 'z'; ++c) plainBytes[c] = true;
  for (unsigned c = 'A'; c <= 'Z'; ++c) plainBytes[c] = true;
  for (unsigned c = '0'; c <= '9'; ++c) plainBytes[c] = true;
  for (const unsigned char c : {'-', '.', '_'}) plainBytes[c] = true;
  return plainBytes;
}();

// Whether `text` needs no escape in a JSON string: the field names and most words written.
bool plain(std::string_view text) {
  for (const char c : text) {
    if (!kPlainBytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// `text` as a JSON string, written without a temporary document when it needs no escape.
void appendQuoted(std::string& to, std::string_view text) {
  if (plain(text)) {
    to += '"';
    to += text;
    to += '"';
  } else {
    to += quoted(text);
  }
}

}  // namespace

void JsonLayout::indent(int depth) {
  pending_.append(2 * static_cast<std::size_t>(depth), ' ');
}

void JsonLayout::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  pending_ += any_[depth_] ? ",\n" : "\n";
  any_[depth_] = true;
  indent(depth_);
}

void JsonLayout::key(std::string_view name) {
  beforeValue();
  appendQuoted(pending_, name);
  pending_ += ": ";
  afterKey_ = true;
}

void JsonLayout::begin(char bracket) {
  beforeValue();
  pending_ += bracket;
  // The designs nest three deep; a deeper document is a fault of the writer's caller.
  if (depth_ + 1 >= kDeepest) throw std::logic_error("JSON nested too deep");
  any_[++depth_] = false;
}

void JsonLayout::end(char bracket) {
  if (any_[depth_]) {
    pending_ += '\n';
    indent(depth_ - 1);
  }
  pending_ += bracket;
  --depth_;
  // A whole design (or the whole document) goes out at once.
  if (depth_ <= 1) {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
  }
}

void JsonLayout::integer(long long value) {
  beforeValue();
  pending_ += std::to_string(value);
}

void JsonLayout::number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) {
    null();
    return;
  }
  beforeValue();
  // The digits nlohmann::json's dump writes for a double (the shortest that read back as it,
  // "50.0" for a whole number), without a document around it.
  std::array<char, 64> digits;
  const char* end =
      nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), *value);
  pending_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void JsonLayout::string(std::string_view text) {
  beforeValue();
  appendQuoted(pending_, text);
}

void JsonLayout::null() {
  beforeValue();
  pending_ += "null";
}

void JsonLayout::boolean(bool value) {
  beforeValue();
  pending_ += value ? "true" : "false";
}

}  // namespace design
