// SPDX-License-Identifier: MIT
#include "design/known_numbers.h"

#include <algorithm>
#include <bit>

namespace design {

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
