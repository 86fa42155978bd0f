// SPDX-License-Identifier: MIT
#include "pads/ratings.h"

#include <array>

namespace pads {

namespace {

// The ratings resistors are sold in, W.
constexpr std::array<double, 19> kRatings = {0.0625, 0.1, 0.125, 0.25, 0.5, 1,   2,   3,   5,   10,
                                             20,     25,  50,    100,  150, 250, 500, 800, 1000};

// A need that exceeds a rating by only a rounding error still fits it.
constexpr double kTolerance = 1e-9;

}  // namespace

std::optional<double> ratingFor(double dissipation, double derate) {
  const double need = derate * dissipation;
  for (const double rating : kRatings) {
    if (need <= rating * (1 + kTolerance)) return rating;
  }
  return std::nullopt;
}

}  // namespace pads
