// SPDX-License-Identifier: MIT
#pragma once
// One calculation as the dialogue runs it (the loss from the powers whenever powerIn is not
// 0, then the common quantities, the T network and the PI network), its every stored value
// and where it stopped; and the random inputs that the long checks run it on.

#include <array>
#include <cstdint>
#include <random>

namespace checks {

struct FormulaInputs {
  float powerIn = 0;
  float powerOut = 0;
  float impedanceIn = 0;
  float impedanceOut = 0;
  float attenuationDb = 0;
};

// The stored values in the order they are computed: the loss, k a b s d q1 q2 vin vout vdrop,
// R2 R3 R1 i2 i3 i1 W1 W2 W3, R5 R6 R4 W4 W5 W6. A stop leaves the rest 0.
inline constexpr int kQuantityCount = 26;

struct FormulaOutcome {
  std::array<float, kQuantityCount> values{};
  int error = 0;     // 0 when no check point stopped the calculation
  int position = 0;  // the program position of that check point
  bool operator==(const FormulaOutcome& other) const;
};

// The T network and the PI network each run from the same common part.
FormulaOutcome runEquations(const FormulaInputs& in);

// Ordinary designs for the most part, and zeros, negative values, equal impedances, squares
// of singles, huge and tiny values and random bit patterns for the rest.
FormulaInputs randomInputs(std::mt19937_64& random);

}  // namespace checks
