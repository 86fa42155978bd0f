// SPDX-License-Identifier: MIT
#pragma once
// JSON text written as it goes, laid out as nlohmann::json's dump(2) lays out a whole
// document: two spaces a level, `"key": value`, and `{}` or `[]` when empty. Numbers and
// strings read exactly as its dump writes them: strings that need an escape and numbers with
// a fraction are formatted by nlohmann::json itself (the numbers of a design together, as one
// array, when the design is complete), and whole numbers as it is shown to write them.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "design/json_dump.h"
#include "design/known_numbers.h"

namespace design {

// Letters, digits, '-', '.' and '_': a name or word that needs no escape in a JSON string.
constexpr bool isPlainByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// A key known when the program is compiled, held as the text it is written as: "loss" as
// `"loss": `, quoted and checked once. Made by "loss"_key, which refuses to compile a name
// that would need an escape.
class JsonKey {
 public:
  // The characters kept for the written key, all of them readable: a writer copies them whole,
  // as a piece of fixed size, and keeps written().size() of them.
  static constexpr std::size_t kRoom = 40;

  consteval JsonKey(const char* name, std::size_t size) : size_(size + 4) {
    if (size + 4 > kRoom) throw std::logic_error("a JSON key too long for JsonKey");
    piece_[0] = '"';
    for (std::size_t i = 0; i < size; ++i) {
      if (!isPlainByte(name[i])) throw std::logic_error("a JSON key that needs an escape");
      piece_[i + 1] = name[i];
    }
    piece_[size + 1] = '"';
    piece_[size + 2] = ':';
    piece_[size + 3] = ' ';
  }
  // "loss"
  constexpr std::string_view name() const { return {piece_.data() + 1, size_ - 4}; }
  // `"loss": `
  constexpr std::string_view written() const { return {piece_.data(), size_}; }

 private:
  std::array<char, kRoom> piece_{};
  std::size_t size_;
};

// The characters of a key's string literal, as a template's argument.
template <std::size_t kSize>
struct KeyName {
  consteval KeyName(const char (&name)[kSize]) { std::copy_n(name, kSize, text); }
  char text[kSize];
};

// Each key made once, a constant of the program.
template <KeyName kName>
inline constexpr JsonKey kJsonKey(kName.text, sizeof kName.text - 1);

// Inline, so that the design command's code has it as it is; elsewhere
// `using namespace design::literals`.
inline namespace literals {
template <KeyName kName>
consteval const JsonKey& operator""_key() {
  return kJsonKey<kName>;
}
}  // namespace literals

class JsonLayout {
 public:
  // With `numbersRepeat` (a table's rows), the text of each number with a fraction is kept, to
  // be written again without nlohmann::json.
  explicit JsonLayout(std::ostream& out, bool numbersRepeat = false);
  // The same, appending the text to `text` rather than writing it.
  explicit JsonLayout(std::string& text, bool numbersRepeat = false);
  JsonLayout(const JsonLayout&) = delete;
  JsonLayout& operator=(const JsonLayout&) = delete;

  // What follows is appended to `text`, once each value at the top or in the array at the
  // top is complete, or with holdBack() once writeHeld() is called.
  void appendTo(std::string& text) {
    out_ = nullptr;
    text_ = &text;
  }
  // Holds back the values that are complete until writeHeld(), so that the numbers of several
  // (a block of a table's designs) are formatted by nlohmann::json together.
  void holdBack() { hold_ = true; }
  // Writes what is complete and held back.
  void writeHeld() { flush(); }
  // Goes on as in an array at the top of the document, before its `first` element (after its
  // opening, which this writes) or before one that follows others: a table's design laid out
  // alone, in its place among the others. Only between the array's elements, or where nothing
  // is open.
  void arrayElement(bool first) {
    if (depth_ > 1) throw std::logic_error("JSON array resumed inside another value");
    afterKey_ = false;
    if (first) {
      depth_ = 0;
      beginArray();
    } else {
      depth_ = 1;
      any_ = true;
    }
  }

  void beginObject() { begin('{'); }
  void endObject() { end('}'); }
  void beginArray() { begin('['); }
  void endArray() { end(']'); }
  // The name of the next value, inside an object: one known when compiled, or one known only
  // when the program runs (a resistor's).
  void key(const JsonKey& name) {
    keep(keyAt(room(kKeyRoom), name));
    afterKey_ = true;
  }
  void key(std::string_view name);
  // A number; null for none and for an infinite one.
  void number(std::optional<double> value) { keep(numberAt(valueRoom(kNumberRoom), value)); }
  // A whole number, without the ".0" of a double: a count or a setting's number.
  void integer(long long value);
  void string(std::string_view text);
  void null() { keep(wordAt(valueRoom(kWordRoom), kNull)); }
  void boolean(bool value) { keep(wordAt(valueRoom(kWordRoom), truth(value))); }

  // A key and its value. With a key known when compiled, the two are laid out in one room, as
  // a design's some eighty fields are.
  template <class Name, class Value>
  void field(const Name& name, const Value& value) {
    if constexpr (std::is_same_v<Name, JsonKey> && std::is_same_v<Value, bool>) {
      keep(wordAt(keyAt(room(kKeyRoom + kWordRoom), name), truth(value)));
    } else if constexpr (std::is_same_v<Name, JsonKey> &&
                         std::is_convertible_v<Value, std::optional<double>> &&
                         !std::is_convertible_v<Value, std::string_view>) {
      // Null (most of a design's power figures without --power) right here; a number apart.
      const std::optional<double> number = value;
      if (number) {
        numberField(name, *number);
      } else {
        keep(wordAt(keyAt(room(kKeyRoom + kWordRoom), name), kNull));
      }
    } else if constexpr (std::is_same_v<Name, JsonKey> &&
                         std::is_convertible_v<Value, std::string_view>) {
      stringField(name, value);
    } else {
      key(name);
      if constexpr (std::is_same_v<Value, bool>) {
        boolean(value);
      } else if constexpr (std::is_convertible_v<Value, std::string_view>) {
        string(value);
      } else {
        number(value);
      }
    }
  }

 private:
  static constexpr int kDeepest = 8;
  // A comma, a line end and more than the indent of the deepest level: a separator and its
  // indent are copied as one piece of kBreakPiece characters, from the comma or after it, and
  // their own length kept.
  static constexpr std::string_view kBreak = ",\n                 ";
  static constexpr std::size_t kBreakPiece = 16;
  static_assert(2 + 2 * (kDeepest - 1) <= kBreakPiece && 1 + kBreakPiece <= kBreak.size(),
                "the indent of JsonLayout's deepest level");
  // The room taken for a key with its separator; for a number: more than the longest written
  // here (a sign and the 19 digits of a long long, or the 15 of a whole double and ".0") and
  // than a kept number's text; for null, true or false, copied as pieces of this size.
  static constexpr std::size_t kKeyRoom = kBreakPiece + JsonKey::kRoom;
  static constexpr std::size_t kNumberRoom = 32;
  static_assert(KnownNumbers::kLongest <= kNumberRoom);
  static constexpr std::size_t kWordRoom = 8;

  void begin(char bracket) {
    keep(valueRoom(1));
    pending_[pendingSize_++] = bracket;
    // The designs nest three deep; a deeper document is a fault of the writer's caller.
    if (depth_ + 1 >= kDeepest) throw std::logic_error("JSON nested too deep");
    ++depth_;
    any_ = false;
  }
  void end(char bracket) {
    char* at = room(kBreakPiece + 1);
    if (any_) {
      std::memcpy(at, kBreak.data() + 1, kBreakPiece);
      at += 1 + 2 * static_cast<std::size_t>(depth_ - 1);
    }
    *at++ = bracket;
    keep(at);
    --depth_;
    any_ = true;  // the container that held this one
    // A whole design (or the whole document) goes out at once, unless held back.
    if (depth_ <= 1 && !hold_) flush();
  }
  // The comma (but before the first element), line end and indent of an element, written at
  // `at`, which has room for kBreakPiece characters; returns where it ends.
  char* separateAt(char* at) {
    const std::size_t skip = any_ ? 0 : 1;
    any_ = true;
    std::memcpy(at, kBreak.data() + skip, kBreakPiece);
    return at + 2 - skip + 2 * static_cast<std::size_t>(depth_);
  }
  // A key follows a value or an opening, never a key: its separator and itself, at `at`, which
  // has room for kKeyRoom characters.
  char* keyAt(char* at, const JsonKey& name) {
    at = separateAt(at);
    std::memcpy(at, name.written().data(), JsonKey::kRoom);
    return at + name.written().size();
  }
  // Room for `size` more characters of a value, after the separator and indent an element of
  // an array needs (a value after a key has had them).
  char* valueRoom(std::size_t size) {
    char* at = room(kBreakPiece + size);
    if (afterKey_) {
      afterKey_ = false;
      return at;
    }
    return depth_ > 0 ? separateAt(at) : at;
  }
  // `value` (or null), at `at`, which has room for kNumberRoom characters.
  char* numberAt(char* at, std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return wordAt(at, kNull);
    if (char* end = wholeNumberAt(at, *value)) return end;
    return fractionAt(at, *value);
  }
  // nlohmann::json writes a whole number below 10^15 as its own digits and ".0" ("8660.0",
  // "-0.0"), and this writes it so at a fraction of the cost; any other value is left to it
  // (returns null). Its digits are the first decimal, going down the value's own digits, within
  // half the spacing of doubles from it (at most 1/16 here): the number itself, as no shorter
  // decimal is within 1; and it writes up to fifteen digits before the point before it turns to
  // a power of ten ("1e+15"). A test holds this to its dump over millions of whole numbers.
  static char* wholeNumberAt(char* at, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15) || magnitude != std::floor(magnitude)) return nullptr;
    if (std::signbit(value)) *at++ = '-';
    at = std::to_chars(at, at + 16, static_cast<std::uint64_t>(magnitude)).ptr;
    *at++ = '.';
    *at++ = '0';
    return at;
  }
  // A key known when compiled and a number, or a string.
  void numberField(const JsonKey& name, double value);
  void stringField(const JsonKey& name, std::string_view text);
  // Any other finite number: as nlohmann::json gave it before, or left a place that flush()
  // fills with its dump.
  char* fractionAt(char* at, double value);
  // null, true and false, each padded to kWordRoom characters to be copied as one piece.
  enum Word { kNull, kTrue, kFalse };
  static constexpr char kWords[3][kWordRoom] = {"null", "true", "false"};
  // `word` at `at`, which has room for kWordRoom characters.
  static char* wordAt(char* at, Word word) {
    std::memcpy(at, kWords[word], kWordRoom);
    return at + (word == kFalse ? 5 : 4);
  }
  static Word truth(bool value) { return value ? kTrue : kFalse; }
  // Room for `size` more characters after what is pending; what is written there is kept by
  // keep().
  char* room(std::size_t size) {
    if (pendingRoom_ - pendingSize_ < size) grow(size);
    return pending_.get() + pendingSize_;
  }
  // Keeps what was written in the room up to `end`.
  void keep(char* end) { pendingSize_ = static_cast<std::size_t>(end - pending_.get()); }
  void grow(std::size_t size);
  void append(std::string_view text);
  void appendQuoted(std::string_view text);
  // Writes what is pending, its numbers in their places.
  void flush();

  // Where the text goes: written to out_, or appended to text_.
  std::ostream* out_ = nullptr;
  std::string* text_ = nullptr;
  void deliver(std::string_view text);
  // What is laid out but not yet written, its first pendingSize_ characters: a design goes to
  // `out_` when it is complete. Longer than that, so that a piece of a known longest size can
  // be copied whole and only its own length kept.
  std::unique_ptr<char[]> pending_;
  std::size_t pendingSize_ = 0;
  std::size_t pendingRoom_ = 0;  // the characters of pending_
  // The numbers with a fraction of `pending_`, each once, dumped together by nlohmann::json;
  // and where each one goes.
  std::vector<double> dumpedValues_;
  NumberDump numberDump_;
  struct PendingNumber {
    std::size_t at;     // in pending_
    std::size_t index;  // in dumpedValues_
  };
  std::vector<PendingNumber> pendingNumbers_;
  // The numbers of dumpedValues_ by their bits, one a slot, so that a number a design gives
  // twice (a symmetric pad's two shunt resistors) is dumped once; a slot of an earlier flush is
  // empty.
  struct QueuedNumber {
    std::uint64_t bits = 0;
    std::size_t index = 0;  // in dumpedValues_
    std::size_t flush = 0;  // the flush it waits for: flushes_ for this one
  };
  static constexpr int kQueuedSlotBits = 8;
  std::array<QueuedNumber, std::size_t{1} << kQueuedSlotBits> queued_{};
  std::size_t flushes_ = 1;
  std::vector<std::string_view> dumpedTexts_;  // by index in dumpedValues_, reused
  // With numbersRepeat, the text nlohmann::json gave each number dumped so far.
  KnownNumbers known_;
  bool numbersRepeat_;
  std::string written_;  // `pending_` with its numbers, reused
  int depth_ = 0;        // open objects and arrays
  // Whether the innermost open container has an element yet: the one it is in has, this one.
  bool any_ = false;
  bool afterKey_ = false;
  bool hold_ = false;  // whether complete values wait for writeHeld()
};

}  // namespace design
