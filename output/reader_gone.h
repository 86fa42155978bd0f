// SPDX-License-Identifier: MIT
#pragma once
// A reader that has gone (`| head` once head has quit) ends a command as it ends the standard
// tools: silently, by SIGPIPE, so that the shell sees status 141 and a pipeline stays quiet.
// The commands ignore SIGPIPE while they write, so that every other write error can be named.

namespace output {

// Ends the process by SIGPIPE, its default action restored and the signal unblocked first,
// whatever the process inherited; 128 + SIGPIPE should the signal not end it.
[[noreturn]] void endAsReaderGone();

}  // namespace output
