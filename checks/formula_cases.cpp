// SPDX-License-Identifier: MIT
#include "checks/formula_cases.h"

#include <algorithm>
#include <cmath>

#include "app/equations.h"
#include "numeric/bits.h"

namespace checks {

namespace {

// Runs the program's equations on one set of inputs, gathers the stored values and the stops, and
// draws the random inputs for such runs. The arithmetic's error handler throws a Stop, which ends
// the network under way and becomes the outcome's error and position. A stop in the T network
// still lets the PI network run, while one in the loss or the common quantities ends the whole
// calculation. The inputs depend on the order of the draws from one generator, so a draw added or
// moved changes the later cases of a seed.
struct Stop {
  numeric::ErrorNumber error;
  numeric::ProgramPosition position;
};

// Draws the logarithm evenly, so each decade is equally likely: 0.1 to 1e6 spans seven decades,
// each with a seventh of the draws. Both bounds must be above 0.
float logUniform(std::mt19937_64& random, double low, double high) {
  std::uniform_real_distribution<double> exponent(std::log(low), std::log(high));
  return static_cast<float>(std::exp(exponent(random)));
}

// Any finite single, each bit pattern alike.
float anyFinite(std::mt19937_64& random) {
  for (;;) {
    const auto value = numeric::singleFromBits(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) return value;
  }
}

float impedance(std::mt19937_64& random) {
  const int kind = static_cast<int>(random() % 100);
  if (kind < 85) return logUniform(random, 0.1, 1e6);
  if (kind < 88) return 0.0f;
  if (kind < 92) return -logUniform(random, 0.1, 1e6);
  if (kind < 96) return logUniform(random, 1e-38, 1e38);
  return anyFinite(random);
}

}  // namespace

bool FormulaOutcome::operator==(const FormulaOutcome& other) const {
  // Bit for bit: -0 is not 0, and a NaN equals the same NaN.
  return std::equal(values.begin(), values.end(), other.values.begin(),
                    [](float a, float b) { return numeric::bitsOf(a) == numeric::bitsOf(b); }) &&
         error == other.error && position == other.position;
}

FormulaOutcome runEquations(const FormulaInputs& in) {
  using numeric::Single;
  app::CalculationInputs inputs{Single(in.powerIn), Single(in.powerOut), Single(in.impedanceIn),
                                Single(in.impedanceOut), Single(in.attenuationDb)};
  FormulaOutcome outcome;
  numeric::Arithmetic arithmetic([](numeric::ErrorNumber error, numeric::ProgramPosition at) {
    throw Stop{error, at};
  });
  app::CalculationResult r{};
  app::CalculationResult tee{};
  auto& v = outcome.values;
  try {
    // With powerIn 0 the typed loss is used as it is, and values[0] stays 0.
    if (!inputs.powerIn.isZero()) {
      inputs.attenuationDb = app::attenuationFromPowers(inputs, arithmetic);
      v[0] = inputs.attenuationDb.value();
    }
    app::computeCommonQuantities(inputs, r, arithmetic);
    // The T network works on a copy, so a stop there leaves r as the common part made it.
    tee = r;
    try {
      app::computeTeeNetwork(inputs, tee, arithmetic);
    } catch (const Stop& stop) {
      outcome.error = static_cast<int>(stop.error);
      outcome.position = stop.position;
      arithmetic.clear();
    }
    app::computePiResistances(inputs, r, arithmetic);
    app::computePiDissipations(r, arithmetic);
  } catch (const Stop& stop) {
    // The PI network's stop is kept apart from the T network's by its position.
    outcome.error = outcome.error * 100 + static_cast<int>(stop.error);
    // A T stop at 1428 and a PI stop at 1881 give 14281881; a PI stop alone gives 1881.
    outcome.position = outcome.position * 10000 + stop.position;
  }
  // Each field is stored before its check point, so a stop leaves the failing value in place
  // and the later ones 0.
  const Single all[] = {r.impedanceRatio,
                        r.voltageRatio,
                        r.doubledRatio,
                        r.ratioSum,
                        r.ratioDifference,
                        r.crossFactor,
                        r.sumFactor,
                        r.inputVoltage,
                        r.outputVoltage,
                        r.voltageDrop,
                        tee.shunt,
                        tee.seriesOut,
                        tee.seriesIn,
                        tee.currentShunt,
                        tee.currentOut,
                        tee.currentIn,
                        tee.dissipationSeriesIn,
                        tee.dissipationShunt,
                        tee.dissipationSeriesOut,
                        r.series,
                        r.shuntOut,
                        r.shuntIn,
                        r.dissipationShuntIn,
                        r.dissipationSeries,
                        r.dissipationShuntOut};
  for (std::size_t i = 0; i < std::size(all); ++i) v[1 + i] = all[i].value();
  return outcome;
}

FormulaInputs randomInputs(std::mt19937_64& random) {
  FormulaInputs in;
  const int kind = static_cast<int>(random() % 100);
  in.impedanceIn = impedance(random);
  in.impedanceOut = random() % 10 == 0 ? in.impedanceIn : impedance(random);
  if (random() % 20 == 0) {
    // A ratio that is the square of a single: d can come out exactly 0 at 0 dB.
    const float root = logUniform(random, 0.01, 100);
    // With root 2 and 0 dB the impedance ratio is 4, the voltage ratio 2 and d = 2 * 2 - 4 = 0,
    // which is then a divisor.
    in.impedanceIn = in.impedanceOut * root * root;
  }
  if (kind < 45) {
    // The loss typed, no power.
    std::uniform_real_distribution<float> db(-60.0f, 200.0f);
    // The wide range passes about 6165 dB, where 10^(dB/10) reaches 2^2048 and the reference
    // reports an overflow.
    const int dbKind = static_cast<int>(random() % 20);
    in.attenuationDb = dbKind == 0   ? 0.0f
                       : dbKind == 1 ? std::uniform_real_distribution<float>(-7000, 7000)(random)
                       : dbKind == 2 ? anyFinite(random)
                                     : db(random);
  } else if (kind < 95) {
    in.powerIn = logUniform(random, 1e-6, 1e6);
    // The divisor puts the loss between about -3 dB (a gain) and 120 dB.
    in.powerOut = in.powerIn / logUniform(random, 0.5, 1e12);
    // One negative power makes the ratio negative, which has no logarithm. With both negative the
    // loss is valid again, but the root for the input voltage fails if the impedance is positive.
    if (random() % 10 == 0) in.powerIn = -in.powerIn;
    if (random() % 10 == 0) in.powerOut = -in.powerOut;
    if (random() % 30 == 0) in.powerOut = 0.0f;
    if (random() % 30 == 0) in.powerOut = in.powerIn;
  } else {
    // The attenuation counts here only if powerIn comes out as 0; otherwise the loss from the
    // powers replaces it.
    in.powerIn = anyFinite(random);
    in.powerOut = anyFinite(random);
    in.attenuationDb = anyFinite(random);
  }
  return in;
}

}  // namespace checks
