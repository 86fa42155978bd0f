// SPDX-License-Identifier: MIT
#pragma once
// The user's own words, shown back in a message.

#include <string>
#include <string_view>

namespace design {

// `text` in single quotes: 'x'.
std::string quoted(std::string_view text);

}  // namespace design
