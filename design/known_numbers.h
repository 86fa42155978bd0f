// SPDX-License-Identifier: MIT
#pragma once
// The text a writer gave each number, kept by the number's bits, so that one written before is
// written again without formatting it: a table's rows repeat most of their numbers (the
// standard values and what they give), where working out a double's digits costs some 500
// instructions. Each number has one slot its bits pick, and a later one takes an earlier
// one's place.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace design {

// The slot of `bits` among 2^`slotBits` (Fibonacci hashing: the top bits of the product depend
// on all of the number's).
constexpr std::size_t slotOfBits(std::uint64_t bits, int slotBits) {
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15) >> (64 - slotBits));
}

class KnownNumbers {
 public:
  // The most characters of a kept text.
  static constexpr std::size_t kLongest = 31;

  // The text kept for `value` written at `to`, which has room for kLongest characters, copied
  // as one piece of that size; returns where it ends, or nullptr where none is kept.
  char* write(char* to, double value) const {
    const Slot* slot = slotOf(value);
    if (!slot) return nullptr;
    std::memcpy(to, slot->text.data(), kLongest);
    return to + slot->size;
  }
  // Keeps `text` for `value` (a text too long to keep is not kept).
  void keep(double value, std::string_view text);

 private:
  // 256 slots of 40 bytes, three pages of memory. A table's repeated numbers are few (the
  // standard values it rounds to, and what they give): eight times the slots found no more of
  // them again in 600 or 10,000 rows, and a writer on a thread of its own takes its first use of
  // each page at some microseconds, the time of a third of a row.
  static constexpr int kSlotBits = 8;
  struct Slot {
    std::uint64_t bits = 0;
    std::array<char, kLongest> text{};
    std::uint8_t size = 0;  // of text; 0 for none yet
  };
  // The slot that holds `value`'s text, or nullptr.
  const Slot* slotOf(double value) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const Slot& slot = slots_[slotOfBits(bits, kSlotBits)];
    return slot.size != 0 && slot.bits == bits ? &slot : nullptr;
  }
  std::vector<Slot> slots_;  // none until the first is kept
};

}  // namespace design
