// SPDX-License-Identifier: MIT
#pragma once
// JSON text written as it goes, laid out as nlohmann::json's dump(2) lays out a whole
// document: two spaces a level, `"key": value`, and `{}` or `[]` when empty. Numbers and
// strings read exactly as its dump writes them: strings that need an escape and numbers with
// a fraction are formatted by nlohmann::json itself (the numbers of a design together, as one
// array, when the design is complete), and whole numbers as it is shown to write them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
  ~JsonLayout();
  JsonLayout(const JsonLayout&) = delete;
  JsonLayout& operator=(const JsonLayout&) = delete;

  // What follows is appended to `text`, once each value at the top or in the array at the
  // top is complete.
  void appendTo(std::string& text) {
    out_ = nullptr;
    text_ = &text;
  }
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
      any_[1] = true;
    }
  }

  void beginObject() { begin('{'); }
  void endObject() { end('}'); }
  void beginArray() { begin('['); }
  void endArray() { end(']'); }
  // The name of the next value, inside an object: one known when compiled, or one known only
  // when the program runs (a resistor's).
  void key(const JsonKey& name);
  void key(std::string_view name);
  // A number; null for none and for an infinite one.
  void number(std::optional<double> value);
  // A whole number, without the ".0" of a double: a count or a setting's number.
  void integer(long long value);
  void string(std::string_view text);
  void null();
  void boolean(bool value);

  template <class Name, class Value>
  void field(const Name& name, const Value& value) {
    key(name);
    if constexpr (std::is_same_v<Value, bool>) {
      boolean(value);
    } else if constexpr (std::is_convertible_v<Value, std::string_view>) {
      string(value);
    } else {
      number(value);
    }
  }

 private:
  static constexpr int kDeepest = 8;

  void begin(char bracket);
  void end(char bracket);
  // Before a value: the separator and indent an element of an array needs (a value after a
  // key has had them).
  void beforeValue();
  // The comma (but before the first element), line end and indent of an element.
  void separate();
  // The same written at `at`, which has room for kBreakPiece characters; returns its length.
  std::size_t separateAt(char* at);
  // Room for `size` more characters after what is pending; what is written there is kept by
  // moving pendingSize_.
  char* room(std::size_t size) {
    if (pendingRoom_ - pendingSize_ < size) grow(size);
    return pending_.get() + pendingSize_;
  }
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
  // The numbers with a fraction of `pending_` as one array, and where each one goes in it.
  // Held apart, so that the many sources that lay out JSON compile without the library's
  // templates: only this one dumps.
  std::unique_ptr<nlohmann::json> numbers_;
  struct PendingNumber {
    std::size_t at;     // in pending_
    std::size_t index;  // in numbers_
  };
  std::vector<PendingNumber> pendingNumbers_;
  // The numbers of numbers_ by their bits, one a slot, so that a number a design gives twice
  // (a symmetric pad's two shunt resistors) is dumped once; a slot of an earlier flush is empty.
  struct QueuedNumber {
    std::uint64_t bits = 0;
    std::size_t index = 0;  // in numbers_
    std::size_t flush = 0;  // the flush it waits for: flushes_ for this one
  };
  static constexpr int kQueuedSlotBits = 8;
  std::array<QueuedNumber, std::size_t{1} << kQueuedSlotBits> queued_{};
  std::size_t flushes_ = 1;
  std::vector<std::string_view> dumpedTexts_;  // by index in numbers_, reused
  // With numbersRepeat, the text nlohmann::json gave each number dumped so far.
  KnownNumbers known_;
  bool numbersRepeat_;
  std::string written_;               // `pending_` with its numbers, reused
  int depth_ = 0;                     // open objects and arrays
  std::array<bool, kDeepest> any_{};  // by depth: whether the container has an element yet
  bool afterKey_ = false;
};

}  // namespace design
