// SPDX-License-Identifier: MIT
#include "design/known_numbers.h"

#include <algorithm>
#include <bit>

namespace design {

namespace {

// 2048 slots of 40 bytes: room for the distinct numbers of a long table's standard values, and
// below the size that the C library would map apart.
constexpr int kSlotBits = 11;

}  // namespace

std::size_t KnownNumbers::slotOf(std::uint64_t bits) {
  // Fibonacci hashing: the top bits of the product depend on all of the number's.
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15) >> (64 - kSlotBits));
}

std::string_view KnownNumbers::find(double value) const {
  if (slots_.empty()) return {};
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const Slot& slot = slots_[slotOf(bits)];
  if (slot.size == 0 || slot.bits != bits) return {};
  return {slot.text.data(), slot.size};
}

void KnownNumbers::keep(double value, std::string_view text) {
  if (text.empty() || text.size() > Slot{}.text.size()) return;
  if (slots_.empty()) slots_.resize(std::size_t{1} << kSlotBits);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  Slot& slot = slots_[slotOf(bits)];
  slot.bits = bits;
  slot.size = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), slot.text.begin());
}

}  // namespace design
