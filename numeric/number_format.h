// SPDX-License-Identifier: MIT
#pragma once
// Numbers as text: the free format of printNumber, and templates such as "##.#" in which
// each run of field characters is a right-aligned numeric field.

#include <string>
#include <string_view>

#include "numeric/arithmetic.h"

namespace numeric {

// Sign position, up to 16 significant digits of the exact value held, one trailing blank:
// 52.3 is held as 52.299999237060546875 and reads " 52.29999923706055 ".
std::string formatNumber(float value);

// The state of one printUsing call.
struct UsingTemplate {
  std::string templateText;      // 1-255 bytes
  std::size_t scanPosition = 0;  // index of the next template byte to read; 0 is the first
};

// The piece printed for one value: the literal text in front of its field, the field, and
// the literal text behind it up to the next field. Moves `scanPosition` on.
std::string formatUsingItem(UsingTemplate& state, float value);

}  // namespace numeric
