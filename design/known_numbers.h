// SPDX-License-Identifier: MIT
#pragma once
// The text a writer gave each number, kept by the number's bits, so that one written before is
// written again without formatting it: a table's rows repeat most of their numbers (the
// standard values and what they give), where working out a double's digits costs some 500
// instructions. Each number has one slot its bits pick, and a later one takes an earlier
// one's place.

#include <array>
#include <cstddef>
#include <cstdint>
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
  // The text kept for `value`; empty when there is none.
  std::string_view find(double value) const;
  // Keeps `text` for `value` (a text too long to keep is not kept).
  void keep(double value, std::string_view text);

 private:
  struct Slot {
    std::uint64_t bits = 0;
    std::array<char, 31> text{};
    std::uint8_t size = 0;  // of text; 0 for none yet
  };
  std::vector<Slot> slots_;  // none until the first is kept
};

}  // namespace design
