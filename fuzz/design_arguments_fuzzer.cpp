// SPDX-License-Identifier: MIT
// `attenuator design` on arbitrary arguments (the input split at line ends): it either
// prints a design and nothing on standard error with status 0, or one line starting
// "attenuator: " on standard error, with no control character in it, nothing on standard
// output, and status 2; and a printed design never shows a negative figure (but for the
// temperatures of an ambient below 0 °C, and a step attenuator's signed loss errors). Tables
// are left out: a legal one of 100000 rows is too slow for a fuzzing run.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/command.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line) && pieces.size() < 24;) {
    if (line.find("--table") != std::string::npos) return 0;
    pieces.push_back(line);
  }
  // A step attenuator of a million Monte Carlo trials or of ten thousand swept frequencies over
  // its 4096 settings is legal and too slow for a fuzzing run, as a long table is.
  const bool step = !pieces.empty() && pieces.front() == "step";
  for (const std::string& piece : pieces) {
    if (step && (piece.starts_with("--trials") || piece.starts_with("--frequency"))) return 0;
  }
  std::vector<std::string_view> arguments = {"design"};
  for (const std::string& piece : pieces) arguments.push_back(piece);

  std::ostringstream out;
  std::ostringstream err;
  const int status = design::runDesign(arguments, out, err);
  FUZZ_REQUIRE(status == 0 || status == 2);
  if (status == 2) {
    const std::string message = err.str();
    FUZZ_REQUIRE(out.str().empty());
    FUZZ_REQUIRE(message.starts_with("attenuator: "));
    FUZZ_REQUIRE(message.find('\n') == message.size() - 1);
    // The user's words are echoed escaped: no control character reaches the terminal.
    for (std::size_t i = 0; i + 1 < message.size(); ++i) {
      const auto byte = static_cast<unsigned char>(message[i]);
      FUZZ_REQUIRE(byte >= 0x20 && byte != 0x7f);
    }
  } else {
    FUZZ_REQUIRE(err.str().empty());
    FUZZ_REQUIRE(!out.str().empty());
    if (out.str().starts_with("Usage:")) return 0;
    // A step attenuator's loss errors are signed: below its nominal loss is a negative one.
    if (step) return 0;
    // An ambient below 0 °C is a figure of its own, and so are the film temperatures near it;
    // a sweep's S-parameters are complex numbers whose parts take either sign.
    for (const std::string& piece : pieces) {
      if (piece.starts_with("--ambient") || piece.starts_with("--frequency")) return 0;
    }
    // A minus starting a number would be a negative figure ("1e-05" and "bridged-t" are not).
    const std::string printed = out.str();
    for (std::size_t i = 0; i + 1 < printed.size(); ++i) {
      const char before = i == 0 ? ' ' : printed[i - 1];
      const bool starts = before == ' ' || before == ',' || before == ':' || before == '\n';
      FUZZ_REQUIRE(
          !(starts && printed[i] == '-' && printed[i + 1] >= '0' && printed[i + 1] <= '9'));
    }
  }
  return 0;
}
