// SPDX-License-Identifier: MIT
#include "console/keyboard.h"

#include <utility>

namespace console {

namespace {
// The accented small letters of code page 437 that have a capital there too.
constexpr std::pair<unsigned char, unsigned char> kAccentedCapitals[] = {
    {132, 142},  // ä Ä
    {148, 153},  // ö Ö
    {129, 154},  // ü Ü
    {130, 144},  // é É
    {164, 165},  // ñ Ñ
    {134, 143},  // å Å
    {135, 128},  // ç Ç
};

}  // namespace

void Keyboard::pressKey(KeyPress key) {
  if (count_ == ring_.size()) return;  // full: the key press is dropped
  ring_[(first_ + count_) % ring_.size()] = key;
  ++count_;
}

KeyPress Keyboard::take() {
  const KeyPress key = ring_[first_];
  first_ = (first_ + 1) % ring_.size();
  --count_;
  return key;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') {
      c = static_cast<char>(byte - 'a' + 'A');
      continue;
    }
    for (const auto& [small, capital] : kAccentedCapitals) {
      if (byte == small) c = static_cast<char>(capital);
    }
  }
  return result;
}

}  // namespace console
