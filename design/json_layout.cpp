// SPDX-License-Identifier: MIT
#include "design/json_layout.h"

#include <array>
#include <cmath>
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

// A comma, a line end and the indent of the deepest level: a separator and its indent are one
// piece of it, appended at once (a table of designs writes some sixty a design).
constexpr std::string_view kBreak = ",\n                ";
static_assert(kBreak.size() >= 2 + 2 * 8, "the indent of JsonLayout's deepest level");

void JsonLayout::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  const std::size_t skip = any_[depth_] ? 0 : 1;
  pending_.append(kBreak.data() + skip, 2 - skip + 2 * static_cast<std::size_t>(depth_));
  any_[depth_] = true;
}

void JsonLayout::key(std::string_view name) {
  beforeValue();
  // A plain name with its quotes and ": " in one piece.
  constexpr std::size_t kLongestPiece = 64;
  if (name.size() + 4 <= kLongestPiece && plain(name)) {
    std::array<char, kLongestPiece> piece;
    piece[0] = '"';
    name.copy(piece.data() + 1, name.size());
    piece[name.size() + 1] = '"';
    piece[name.size() + 2] = ':';
    piece[name.size() + 3] = ' ';
    pending_.append(piece.data(), name.size() + 4);
  } else {
    appendQuoted(pending_, name);
    pending_ += ": ";
  }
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
    pending_.append(kBreak.data() + 1, 1 + 2 * static_cast<std::size_t>(depth_ - 1));
  }
  pending_ += bracket;
  --depth_;
  // A whole design (or the whole document) goes out at once.
  if (depth_ <= 1) flush();
}

void JsonLayout::flush() {
  const std::string digits = numbers_.dump();  // "[50.0,0.1,1e-07]": no comma inside a number
  written_.clear();
  std::size_t from = 0;  // in pending_
  std::size_t next = 1;  // in digits: after '[' or ','
  for (const std::size_t at : numberAt_) {
    written_.append(pending_, from, at - from);
    const std::size_t end = digits.find_first_of(",]", next);
    written_.append(digits, next, end - next);
    next = end + 1;
    from = at;
  }
  written_.append(pending_, from, std::string::npos);
  out_.write(written_.data(), static_cast<std::streamsize>(written_.size()));
  pending_.clear();
  numbers_.clear();
  numberAt_.clear();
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
  // Its digits are nlohmann::json's for a double (the shortest that read back as it, "50.0"
  // for a whole number), put in its place when the design is written.
  numberAt_.push_back(pending_.size());
  numbers_.push_back(*value);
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
