// SPDX-License-Identifier: MIT
#pragma once
// A double in full, as the shortest decimal that reads back as the same double (of those, the
// nearest), laid out as std::to_chars lays out a double: in plain decimals unless a power of
// ten is shorter. The one text of a number in the CSV, the SPICE netlist and the messages, the
// same on every build: whole numbers past 2^53 end in zeros, 18283523584594968 is
// "18283523584594970", where C++ libraries differ.

#include <cstddef>
#include <string>

namespace design {

// The significant digits and the power of ten they stand at: 247.5 is "2475" and -1,
// 1e21 is "1" and 21. 0 is "0" and 0. For a finite value; the sign is not among the digits.
struct DecimalDigits {
  std::string digits;
  int exponent;
};
DecimalDigits shortestDigits(double value);

// "50", "0.36155925639835185", "-2.5", "18283523584594970", "1e+21", "1.5e-07"; "inf", "-inf"
// and "nan" for those.
std::string shortestDecimal(double value);
// The same text, appended to `to`.
void appendShortestDecimal(std::string& to, double value);
// The most characters that text takes.
inline constexpr std::size_t kShortestDecimalRoom = 32;
// The same text at `to`, which has room for kShortestDecimalRoom characters; returns where it
// ends: a table's CSV writer writes some forty a row.
char* writeShortestDecimal(char* to, double value);

}  // namespace design
