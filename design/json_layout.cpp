// SPDX-License-Identifier: MIT
#include "design/json_layout.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace design {

namespace {

// isPlainByte of each of the 256 bytes, looked up rather than worked out for each character.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c)
    plain[static_cast<std::size_t>(c)] = isPlainByte(static_cast<char>(c));
  return plain;
}();

// Whether `text` needs no escape in a JSON string: the field names and most words written.
bool plain(std::string_view text) {
  for (const char c : text) {
    if (!kPlainBytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// Where the number that starts at `from` in a dumped array ends: at the ',' after it, which no
// number holds, or at the closing ']'.
std::size_t numberEnd(std::string_view dumped, std::size_t from) {
  return std::min(dumped.find(',', from), dumped.size() - 1);
}

// `text`, which needs no escape, quoted at `at`, which has room for it and its quotes; returns
// where it ends.
char* plainQuotedAt(char* at, std::string_view text) {
  *at++ = '"';
  std::memcpy(at, text.data(), text.size());
  at += text.size();
  *at++ = '"';
  return at;
}

}  // namespace

JsonLayout::JsonLayout(std::ostream& out, bool numbersRepeat)
    : out_(&out), numbersRepeat_(numbersRepeat) {}

JsonLayout::JsonLayout(std::string& text, bool numbersRepeat)
    : text_(&text), numbersRepeat_(numbersRepeat) {}

void JsonLayout::grow(std::size_t size) {
  // Room for a design at first (some 2,400 characters, a sweep's point some 500); left unset,
  // as only what is written is read.
  constexpr std::size_t kFirstRoom = 4096;
  const std::size_t room = std::max({kFirstRoom, 2 * pendingRoom_, pendingSize_ + size});
  std::unique_ptr<char[]> larger(new char[room]);
  if (pendingSize_ > 0) std::memcpy(larger.get(), pending_.get(), pendingSize_);
  pending_ = std::move(larger);
  pendingRoom_ = room;
}

void JsonLayout::append(std::string_view text) {
  if (text.empty()) return;
  std::memcpy(room(text.size()), text.data(), text.size());
  pendingSize_ += text.size();
}

void JsonLayout::key(std::string_view name) {
  keep(separateAt(room(kBreakPiece)));
  appendQuoted(name);
  append(": ");
  afterKey_ = true;
}

void JsonLayout::deliver(std::string_view text) {
  if (text_) {
    text_->append(text);
  } else {
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
  }
}

void JsonLayout::flush() {
  const std::string_view pending(pending_.get(), pendingSize_);
  pendingSize_ = 0;
  if (pendingNumbers_.empty()) {
    deliver(pending);
    return;
  }
  const std::string dumped = numberDump_.dump(dumpedValues_);  // "[50.5,0.1,1e-07]"
  dumpedTexts_.clear();
  for (std::size_t next = 1; next < dumped.size();) {  // after '[' or ','
    const std::size_t end = numberEnd(dumped, next);
    dumpedTexts_.emplace_back(dumped.data() + next, end - next);
    next = end + 1;
  }
  if (numbersRepeat_) {
    for (std::size_t i = 0; i < dumpedTexts_.size(); ++i) {
      known_.keep(dumpedValues_[i], dumpedTexts_[i]);
    }
  }
  // Laid out in place in the text it goes to, or first in written_ to be written at once.
  if (!text_) written_.clear();
  std::string& written = text_ ? *text_ : written_;
  written.reserve(written.size() + pending.size() + dumped.size());
  std::size_t from = 0;  // in pending
  for (const PendingNumber& number : pendingNumbers_) {
    written.append(pending, from, number.at - from);
    written += dumpedTexts_[number.index];
    from = number.at;
  }
  written.append(pending.substr(from));
  if (!text_) deliver(written_);
  dumpedValues_.clear();
  pendingNumbers_.clear();
  ++flushes_;
}

void JsonLayout::integer(long long value) {
  char* at = valueRoom(kNumberRoom);
  keep(std::to_chars(at, at + kNumberRoom, value).ptr);
}

void JsonLayout::numberField(const JsonKey& name, double value) {
  keep(numberAt(keyAt(room(kKeyRoom + kNumberRoom), name), value));
}

char* JsonLayout::fractionAt(char* at, double value) {
  // Its digits are nlohmann::json's for a double (the shortest that read back as it, as its
  // dtoa finds them): as it gave them before, or put in its place when the design is written.
  if (numbersRepeat_) {
    if (char* end = known_.write(at, value)) return end;
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  QueuedNumber& queued = queued_[slotOfBits(bits, kQueuedSlotBits)];
  if (queued.flush != flushes_ || queued.bits != bits) {
    queued = {.bits = bits, .index = dumpedValues_.size(), .flush = flushes_};
    dumpedValues_.push_back(value);
  }
  pendingNumbers_.push_back(
      {.at = static_cast<std::size_t>(at - pending_.get()), .index = queued.index});
  return at;
}

void JsonLayout::stringField(const JsonKey& name, std::string_view text) {
  if (!plain(text)) {
    key(name);
    string(text);
    return;
  }
  keep(plainQuotedAt(keyAt(room(kKeyRoom + text.size() + 2), name), text));
}

void JsonLayout::string(std::string_view text) {
  if (plain(text)) {
    keep(plainQuotedAt(valueRoom(text.size() + 2), text));
  } else {
    keep(valueRoom(0));
    appendQuoted(text);
  }
}

// `text` as a JSON string, written without a temporary document when it needs no escape.
void JsonLayout::appendQuoted(std::string_view text) {
  if (plain(text)) {
    append("\"");
    append(text);
    append("\"");
  } else {
    append(dumpedString(text));
  }
}

}  // namespace design
