// SPDX-License-Identifier: MIT
#pragma once
// Gives the tokens of a terminal's bytes their PC meaning: characters in code page 437, the
// extended codes of the function and cursor keys (with Shift, Ctrl and Alt), Alt+character
// and the Ctrl-Break key, all through the one table of PC keys.

#include "console/key_press.h"
#include "terminal/key_tokenizer.h"

namespace terminal {

// Presses the key the token stands for, or the break; a token the PC has no key for presses
// nothing.
void mapToken(const KeyToken& token, console::KeySink& sink);

}  // namespace terminal
