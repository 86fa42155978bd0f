// SPDX-License-Identifier: MIT
#pragma once
// The user's own words, shown back in a message that stays one line of text: control
// characters and bytes that are not UTF-8 are written as escapes.

#include <string>
#include <string_view>

namespace output {

// `text` with every control character (C0, DEL and C1) and every byte outside valid UTF-8
// escaped: an Esc is "\x1b", a line end "\n", a tab "\t", a lone 0xff byte "\xff"; and a
// backslash doubled, so that "\x1b" typed as four characters shows as "\\x1b" and never as
// the Esc. Valid UTF-8 text such as "50 Ω" stays as it is.
std::string escapedForMessage(std::string_view text);

// `text` in single quotes: 'x'.
std::string quoted(std::string_view text);

}  // namespace output
