// SPDX-License-Identifier: MIT
#pragma once
// `attenuator --window` runs the window's own program, so that the terminal program and
// `attenuator design` never load the window's libraries (SDL, X11, the sound servers' clients).

namespace usage {

// Replaces this process with the window's program, given the same arguments. Returns only when
// that program cannot be started: 2, after one line on standard error.
int startWindowProgram(char* argv[]);

}  // namespace usage
