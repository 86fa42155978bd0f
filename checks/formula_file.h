// SPDX-License-Identifier: MIT
#pragma once
// Calculations with their outcomes in a text file, one a line in hexadecimal bits: what one
// build writes out so that another (aarch64, WebAssembly) can be held to the same bits.

namespace checks {

// `count` random calculations and their outcomes on this build; false when it cannot write.
bool writeFormulaFile(const char* path, long count);

// Runs every calculation of the file again and prints how many came out otherwise; false
// when the file cannot be read or any differs.
bool replayFormulaFile(const char* path);

}  // namespace checks
