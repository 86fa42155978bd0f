// SPDX-License-Identifier: MIT
#include "checks/formula_file.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>

#include "checks/formula_cases.h"
#include "numeric/bits.h"

namespace checks {

namespace {

// Saves calculations with their outcomes as text, and runs them again to compare. A line holds the
// five inputs, the 26 stored values, then the error and the position, an order that the writer and
// the reader must share. Singles travel as bit patterns, so no decimal rounding comes between two
// builds. The replay takes its inputs from the file rather than drawing them again, since the
// standard random distributions may give other numbers under another library.
std::uint32_t bitsOf(float value) {
  return numeric::bitsOf(value);
}

}  // namespace

bool writeFormulaFile(const char* path, long count) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) return false;
  std::mt19937_64 random(0xF11E);
  for (long i = 0; i < count; ++i) {
    const FormulaInputs in = randomInputs(random);
    const FormulaOutcome out = runEquations(in);
    std::fprintf(file, "%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32,
                 bitsOf(in.powerIn), bitsOf(in.powerOut), bitsOf(in.impedanceIn),
                 bitsOf(in.impedanceOut), bitsOf(in.attenuationDb));
    for (const float value : out.values) std::fprintf(file, " %08" PRIx32, bitsOf(value));
    std::fprintf(file, " %d %d\n", out.error, out.position);
  }
  // The close writes out what is still buffered, so a full disk can show up as late as here.
  return std::fclose(file) == 0;
}

bool replayFormulaFile(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return false;
  }
  long count = 0, differences = 0;
  for (;;) {
    std::uint32_t inputs[5];
    // At the end of the file the five inputs cannot be read, which ends the loop.
    if (std::fscanf(file, "%" SCNx32 " %" SCNx32 " %" SCNx32 " %" SCNx32 " %" SCNx32, &inputs[0],
                    &inputs[1], &inputs[2], &inputs[3], &inputs[4]) != 5) {
      break;
    }
    FormulaOutcome expected;
    for (float& value : expected.values) {
      std::uint32_t bits = 0;
      if (std::fscanf(file, " %" SCNx32, &bits) != 1) return false;
      value = numeric::singleFromBits(bits);
    }
    if (std::fscanf(file, " %d %d", &expected.error, &expected.position) != 2) return false;
    const FormulaInputs in{numeric::singleFromBits(inputs[0]), numeric::singleFromBits(inputs[1]),
                           numeric::singleFromBits(inputs[2]), numeric::singleFromBits(inputs[3]),
                           numeric::singleFromBits(inputs[4])};
    ++count;
    // The && keeps differences from growing when the outcomes agree; the first five that differ
    // are printed.
    if (!(runEquations(in) == expected) && differences++ < 5) {
      std::printf("  differs: %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32
                  "\n",
                  inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]);
    }
  }
  std::fclose(file);
  std::printf(
      "Formulas: %ld calculations of %s run again: %ld differ in a stored value or a "
      "stop\n",
      count, path, differences);
  // A file without a single calculation counts as a failure.
  return count > 0 && differences == 0;
}

}  // namespace checks
