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
