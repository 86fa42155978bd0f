// SPDX-License-Identifier: MIT
#pragma once
// One write loop for every output of the program: the pages of stream mode, the terminal's
// own sequences (which its signal handlers write too), the designs, --help and --version.

#include <string_view>

namespace output {

// Writes all of `bytes` to `fd`, retrying after EINTR and waiting up to `roomWaitMs` (-1: as
// long as it takes) for room while a non-blocking output is full. 0 when done, else the error
// that stopped it (EIO for a write that took nothing). Async-signal-safe.
int writeAll(int fd, std::string_view bytes, int roomWaitMs);

}  // namespace output
