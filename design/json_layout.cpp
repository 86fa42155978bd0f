// SPDX-License-Identifier: MIT
#include "design/json_layout.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace design {

namespace {

// Whether `text` needs no escape in a JSON string: the field names and most words written.
bool plain(std::string_view text) {
  for (const char c : text) {
    if (!isPlainByte(c)) return false;
  }
  return true;
}

// The room taken for a number: more than the longest written here (a sign and the 19 digits of
// a long long, or the 15 of a whole double and ".0") and than a kept number's text.
constexpr std::size_t kNumberRoom = 32;

// nlohmann::json writes a whole number below 10^15 as its own digits and ".0" ("8660.0",
// "-0.0"), and this writes it so at a fraction of the cost; any other value is left to it
// (returns null). Its digits are the first decimal, going down the value's own digits, within
// half the spacing of doubles from it (at most 1/16 here): the number itself, as no shorter
// decimal is within 1; and it writes up to fifteen digits before the point before it turns to a
// power of ten ("1e+15"). A test holds this to its dump over millions of whole numbers.
char* writeWholeNumber(char* to, double value) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e15) || magnitude != std::floor(magnitude)) return nullptr;
  if (std::signbit(value)) *to++ = '-';
  to = std::to_chars(to, to + 16, static_cast<std::uint64_t>(magnitude)).ptr;
  *to++ = '.';
  *to++ = '0';
  return to;
}

// Where the number that starts at `from` in a dumped array ends: at the ',' or ']' after it,
// which no number holds.
std::size_t numberEnd(const std::string& dumped, std::size_t from) {
  while (dumped[from] != ',' && dumped[from] != ']') ++from;
  return from;
}

}  // namespace

JsonLayout::JsonLayout(std::ostream& out, bool numbersRepeat)
    : out_(&out),
      numbers_(std::make_unique<nlohmann::json>(nlohmann::json::array())),
      numbersRepeat_(numbersRepeat) {}

JsonLayout::JsonLayout(std::string& text, bool numbersRepeat)
    : text_(&text),
      numbers_(std::make_unique<nlohmann::json>(nlohmann::json::array())),
      numbersRepeat_(numbersRepeat) {}

JsonLayout::~JsonLayout() = default;

// A comma, a line end and more than the indent of the deepest level: a separator and its
// indent are copied as one piece of kBreakPiece characters, from the comma or after it, and
// their own length kept.
constexpr std::string_view kBreak = ",\n                 ";
constexpr std::size_t kBreakPiece = 16;
static_assert(2 + 2 * (8 - 1) <= kBreakPiece && 1 + kBreakPiece <= kBreak.size(),
              "the indent of JsonLayout's deepest level");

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

std::size_t JsonLayout::separateAt(char* at) {
  const std::size_t skip = any_[depth_] ? 0 : 1;
  any_[depth_] = true;
  std::memcpy(at, kBreak.data() + skip, kBreakPiece);
  return 2 - skip + 2 * static_cast<std::size_t>(depth_);
}

void JsonLayout::separate() {
  pendingSize_ += separateAt(room(kBreakPiece));
}

void JsonLayout::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ > 0) separate();
}

void JsonLayout::key(const JsonKey& name) {
  // A key follows a value or an opening, never a key: its separator and itself in one room.
  char* at = room(kBreakPiece + JsonKey::kRoom);
  at += separateAt(at);
  std::memcpy(at, name.written().data(), JsonKey::kRoom);
  pendingSize_ = static_cast<std::size_t>(at - pending_.get()) + name.written().size();
  afterKey_ = true;
}

void JsonLayout::key(std::string_view name) {
  separate();
  appendQuoted(name);
  append(": ");
  afterKey_ = true;
}

void JsonLayout::begin(char bracket) {
  beforeValue();
  append(std::string_view(&bracket, 1));
  // The designs nest three deep; a deeper document is a fault of the writer's caller.
  if (depth_ + 1 >= kDeepest) throw std::logic_error("JSON nested too deep");
  any_[++depth_] = false;
}

void JsonLayout::end(char bracket) {
  if (any_[depth_]) {
    std::memcpy(room(kBreakPiece), kBreak.data() + 1, kBreakPiece);
    pendingSize_ += 1 + 2 * static_cast<std::size_t>(depth_ - 1);
  }
  append(std::string_view(&bracket, 1));
  --depth_;
  // A whole design (or the whole document) goes out at once.
  if (depth_ <= 1) flush();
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
  const std::string dumped = numbers_->dump();  // "[50.5,0.1,1e-07]"
  dumpedTexts_.clear();
  for (std::size_t next = 1; next < dumped.size();) {  // after '[' or ','
    const std::size_t end = numberEnd(dumped, next);
    dumpedTexts_.emplace_back(dumped.data() + next, end - next);
    next = end + 1;
  }
  if (numbersRepeat_) {
    for (std::size_t i = 0; i < dumpedTexts_.size(); ++i) {
      known_.keep((*numbers_)[i].get<double>(), dumpedTexts_[i]);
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
  numbers_->clear();
  pendingNumbers_.clear();
  ++flushes_;
}

void JsonLayout::integer(long long value) {
  beforeValue();
  char* at = room(kNumberRoom);
  pendingSize_ =
      static_cast<std::size_t>(std::to_chars(at, at + kNumberRoom, value).ptr - pending_.get());
}

void JsonLayout::number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) {
    null();
    return;
  }
  beforeValue();
  char* at = room(kNumberRoom);
  if (char* end = writeWholeNumber(at, *value)) {
    pendingSize_ = static_cast<std::size_t>(end - pending_.get());
    return;
  }
  // Its digits are nlohmann::json's for a double (the shortest that read back as it, as its
  // dtoa finds them): as it gave them before, or put in its place when the design is written.
  if (numbersRepeat_) {
    const std::string_view known = known_.find(*value);
    if (!known.empty()) {
      std::memcpy(at, known.data(), known.size());
      pendingSize_ += known.size();
      return;
    }
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(*value);
  QueuedNumber& queued = queued_[slotOfBits(bits, kQueuedSlotBits)];
  if (queued.flush != flushes_ || queued.bits != bits) {
    queued = {.bits = bits, .index = numbers_->size(), .flush = flushes_};
    numbers_->push_back(*value);
  }
  pendingNumbers_.push_back({.at = pendingSize_, .index = queued.index});
}

void JsonLayout::string(std::string_view text) {
  beforeValue();
  appendQuoted(text);
}

// `text` as a JSON string, written without a temporary document when it needs no escape.
void JsonLayout::appendQuoted(std::string_view text) {
  if (plain(text)) {
    append("\"");
    append(text);
    append("\"");
  } else {
    append(nlohmann::json(std::string(text)).dump());
  }
}

void JsonLayout::null() {
  beforeValue();
  append("null");
}

void JsonLayout::boolean(bool value) {
  beforeValue();
  append(value ? "true" : "false");
}

}  // namespace design
