// SPDX-License-Identifier: MIT
#pragma once
// Reading UTF-8 back in tests and in the benchmark: one decoder, byte by byte or whole.

#include <string>
#include <string_view>

namespace testing_support {

class Utf8Decoder {
 public:
  enum class Step {
    NeedMore,   // a lead or continuation byte of a character not yet complete
    Character,  // `character()` is complete
    Invalid,    // a byte that is no UTF-8 here (a cut sequence is broken off before it)
  };

  // `cut` is set when a character not yet complete was broken off by this byte, which is
  // then read afresh.
  Step feed(unsigned char byte, bool* cut = nullptr) {
    if (needed_ > 0) {
      if ((byte & 0xC0) == 0x80) {
        value_ = (value_ << 6) | (byte & 0x3F);
        return --needed_ == 0 ? Step::Character : Step::NeedMore;
      }
      needed_ = 0;
      if (cut != nullptr) *cut = true;
    }
    if (byte < 0x80) {
      value_ = byte;
      return Step::Character;
    }
    if (byte >= 0xC2 && byte <= 0xF4) {
      needed_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
      value_ = byte & (0x3F >> needed_);
      return Step::NeedMore;
    }
    return Step::Invalid;
  }
  char32_t character() const { return value_; }
  bool inCharacter() const { return needed_ > 0; }
  void reset() { needed_ = 0; }

 private:
  int needed_ = 0;
  char32_t value_ = 0;
};

// The characters of a UTF-8 text; invalid bytes become U+FFFD.
inline std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  Utf8Decoder decoder;
  for (const char c : text) {
    switch (decoder.feed(static_cast<unsigned char>(c))) {
      case Utf8Decoder::Step::Character:
        out += decoder.character();
        break;
      case Utf8Decoder::Step::Invalid:
        out += U'\uFFFD';
        break;
      case Utf8Decoder::Step::NeedMore:
        break;
    }
  }
  return out;
}

}  // namespace testing_support
