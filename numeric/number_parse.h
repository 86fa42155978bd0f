// SPDX-License-Identifier: MIT
#pragma once
// The text of an entry line as a number: an optional sign, digits with a point, an exponent
// after E or D, or the radix form after "&" ("&H1F", "&O17", "&B101").

#include <string_view>

#include "numeric/extended.h"

namespace numeric {

// The number at the start of `text`, to 64 significant bits; never fails (a text that is no
// number, or breaks a limit, gives 0).
Extended parseNumber(std::string_view text);

}  // namespace numeric
