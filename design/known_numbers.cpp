// SPDX-License-Identifier: MIT
#include "design/known_numbers.h"

#include <algorithm>
#include <bit>

namespace design {

namespace {

// 256 slots of 40 bytes, three pages of memory. A table's repeated numbers are few (the standard
// values it rounds to, and what they give): eight times the slots found no more of them again in
// 600 or 10,000 rows, and a writer on a thread of its own takes its first use of each page at
// some microseconds, the time of a third of a row.
constexpr int kSlotBits = 8;

}  // namespace

std::string_view KnownNumbers::find(double value) const {
  if (slots_.empty()) return {};
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const Slot& slot = slots_[slotOfBits(bits, kSlotBits)];
  if (slot.size == 0 || slot.bits != bits) return {};
  return {slot.text.data(), slot.size};
}

void KnownNumbers::keep(double value, std::string_view text) {
  if (text.empty() || text.size() > Slot{}.text.size()) return;
  if (slots_.empty()) slots_.resize(std::size_t{1} << kSlotBits);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  Slot& slot = slots_[slotOfBits(bits, kSlotBits)];
  slot.bits = bits;
  slot.size = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), slot.text.begin());
}

}  // namespace design
