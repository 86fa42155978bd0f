// SPDX-License-Identifier: MIT
#include "app/equations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::CalculationInputs;
using app::CalculationResult;
using numeric::Arithmetic;
using numeric::ErrorNumber;
using numeric::ProgramPosition;
using numeric::Single;

// What a check point with a pending error does in these tests: stop the calculation there.
struct ArithmeticStop {
  ErrorNumber error;
  ProgramPosition position;
};

Arithmetic stoppingArithmetic() {
  return Arithmetic([](ErrorNumber error, ProgramPosition position) {
    throw ArithmeticStop{error, position};
  });
}

CalculationInputs inputs(float powerIn, float powerOut, float impedanceIn, float impedanceOut,
                         float attenuationDb) {
  return CalculationInputs{Single(powerIn), Single(powerOut), Single(impedanceIn),
                           Single(impedanceOut), Single(attenuationDb)};
}

enum class Network { Tee, Pi };

// One calculation: the common part and the chosen network, for the loss in `in`.
CalculationResult design(const CalculationInputs& in, Network network, Arithmetic& arithmetic) {
  CalculationResult result;
  app::computeCommonQuantities(in, result, arithmetic);
  if (network == Network::Tee) {
    app::computeTeeNetwork(in, result, arithmetic);
  } else {
    app::computePiResistances(in, result, arithmetic);
    app::computePiDissipations(result, arithmetic);
  }
  return result;
}

CalculationResult design(const CalculationInputs& in, Network network) {
  Arithmetic arithmetic = stoppingArithmetic();
  return design(in, network, arithmetic);
}

// Where a calculation stops when run as the dialogue runs it: the loss comes from the powers
// whenever powerIn is not 0.
std::optional<ArithmeticStop> stopOf(CalculationInputs in, Network network) {
  Arithmetic arithmetic = stoppingArithmetic();
  try {
    if (!in.powerIn.isZero()) in.attenuationDb = app::attenuationFromPowers(in, arithmetic);
    design(in, network, arithmetic);
  } catch (const ArithmeticStop& stop) {
    return stop;
  }
  return std::nullopt;
}

float v(Single s) {
  return s.value();
}

TEST(AttenuationFromPowers, IsTenTimesTheDecimalLogOfTheirRatio) {
  struct Case {
    float powerIn, powerOut, expectedDb;
  };
  for (const Case& c : {Case{100, 1, 20.0f}, Case{10, 1, 10.0f}, Case{1, 2, -3.0103f},
                        Case{-1, -0.1f, 10.0f}, Case{0.5f, 0.5f, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.powerIn) + " W to " + std::to_string(c.powerOut) + " W");
    Arithmetic arithmetic = stoppingArithmetic();
    const Single db =
        app::attenuationFromPowers(inputs(c.powerIn, c.powerOut, 50, 50, 0), arithmetic);
    EXPECT_NEAR(v(db), c.expectedDb, 1e-5);
  }
}

TEST(CommonQuantities, NoPowerMeansNoVoltages) {
  const CalculationResult r = design(inputs(0, 7, 50, 75, 10), Network::Tee);
  EXPECT_EQ(v(r.inputVoltage), 0.0f);
  EXPECT_EQ(v(r.outputVoltage), 0.0f);
  EXPECT_EQ(v(r.voltageDrop), 0.0f);
  EXPECT_EQ(v(r.dissipationSeriesIn), 0.0f);
  EXPECT_EQ(v(r.dissipationShunt), 0.0f);
  EXPECT_EQ(v(r.dissipationSeriesOut), 0.0f);
  const CalculationResult pi = design(inputs(0, 7, 50, 75, 10), Network::Pi);
  EXPECT_EQ(v(pi.dissipationShuntIn), 0.0f);
  EXPECT_EQ(v(pi.dissipationSeries), 0.0f);
  EXPECT_EQ(v(pi.dissipationShuntOut), 0.0f);
}

// Resistances, currents and dissipations worked out on paper from the network equations.
struct NetworkCase {
  std::string name;
  CalculationInputs in;
  double r1, r2, r3, w1, w2, w3;  // T
  double r4, r5, r6, w4, w5, w6;  // PI
};

const std::vector<NetworkCase>& networkCases() {
  static const std::vector<NetworkCase> cases = {
      {"50 to 50 ohms, 20 dB, 1 W", inputs(1, 0, 50, 50, 20),                 //
       450.0 / 11, 1000.0 / 99, 450.0 / 11, 0.8181818, 0.1636364, 0.0081818,  //
       550.0 / 9, 247.5, 550.0 / 9, 0.8181818, 0.1636364, 0.0081818},
      {"50 to 75 ohms, 10 dB, 10 W", inputs(10, 0, 50, 75, 10),           //
       18.077963, 43.033148, 48.633518, 3.6155926, 4.7359605, 0.6484469,  //
       77.107315, 87.142125, 207.43488, 6.4844691, 2.1539716, 0.3615593},
      {"600 to 50 ohms, 6 dB, 1 W: negative resistances", inputs(1, 0, 600, 50, 6),  //
       770.68387, 231.85593, -148.31094, 1.2844731, 0.2094187, -0.7450805,           //
       -202.27772, 129.39070, 38.926467, -2.9662189, 3.3923852, 0.3226451},
  };
  return cases;
}

void expectClose(Single actual, double expected, const char* what) {
  EXPECT_NEAR(v(actual), expected, 2e-6 * std::max(1.0, std::fabs(expected))) << what;
}

// The resistances and dissipations in the order of the results screen's columns.
std::array<Single, 6> figuresOf(const CalculationResult& r, Network network) {
  if (network == Network::Tee) {
    return {r.seriesIn,         r.shunt,
            r.seriesOut,        r.dissipationSeriesIn,
            r.dissipationShunt, r.dissipationSeriesOut};
  }
  return {r.shuntIn,           r.series,
          r.shuntOut,          r.dissipationShuntIn,
          r.dissipationSeries, r.dissipationShuntOut};
}

TEST(Networks, ResistancesAndDissipations) {
  for (const NetworkCase& c : networkCases()) {
    for (Network network : {Network::Tee, Network::Pi}) {
      const bool tee = network == Network::Tee;
      SCOPED_TRACE(c.name + (tee ? " (T)" : " (PI)"));
      const std::array<double, 6> expected = tee ? std::array{c.r1, c.r2, c.r3, c.w1, c.w2, c.w3}
                                                 : std::array{c.r4, c.r5, c.r6, c.w4, c.w5, c.w6};
      const std::array<const char*, 6> names = tee ? std::array{"R1", "R2", "R3", "W1", "W2", "W3"}
                                                   : std::array{"R4", "R5", "R6", "W4", "W5", "W6"};
      const std::array<Single, 6> figures = figuresOf(design(c.in, network), network);
      for (std::size_t i = 0; i < figures.size(); ++i)
        expectClose(figures[i], expected[i], names[i]);
    }
  }
}

// What the three resistors take plus what reaches the load is what the source delivers,
// for every network that matches its ports; negative resistances included.
TEST(PowerBalance, DissipationsPlusLoadPowerEqualPowerIn) {
  std::vector<CalculationInputs> cases;
  for (const NetworkCase& c : networkCases()) cases.push_back(c.in);
  cases.push_back(inputs(5, 0, 75, 50, 3));
  cases.push_back(inputs(2, 0, 50, 300, 12));
  cases.push_back(inputs(4, 0, 150, 50, 6.0206f));
  for (const CalculationInputs& in : cases) {
    for (Network network : {Network::Tee, Network::Pi}) {
      SCOPED_TRACE(std::to_string(v(in.impedanceIn)) + " to " + std::to_string(v(in.impedanceOut)) +
                   (network == Network::Tee ? " T" : " PI"));
      const CalculationResult r = design(in, network);
      const double load = double(v(r.outputVoltage)) * v(r.outputVoltage) / v(in.impedanceOut);
      const double dissipated =
          network == Network::Tee
              ? double(v(r.dissipationSeriesIn)) + v(r.dissipationShunt) + v(r.dissipationSeriesOut)
              : double(v(r.dissipationShuntIn)) + v(r.dissipationSeries) + v(r.dissipationShuntOut);
      EXPECT_NEAR(dissipated + load, v(in.powerIn), 1e-5 * v(in.powerIn));
    }
  }
}

TEST(PowerBalance, LoadPowerFollowsTheLoss) {
  // 100 W in, 25 W out: the design must deliver the 25 W its loss was derived from.
  CalculationInputs in = inputs(100, 25, 50, 150, 0);
  Arithmetic arithmetic = stoppingArithmetic();
  in.attenuationDb = app::attenuationFromPowers(in, arithmetic);
  const CalculationResult r = design(in, Network::Tee, arithmetic);
  EXPECT_NEAR(double(v(r.outputVoltage)) * v(r.outputVoltage) / 150, 25.0, 1e-4);
}

struct FaultCase {
  std::string name;
  CalculationInputs in;
  ErrorNumber error;
  ProgramPosition position;
};

TEST(Faults, StopAtTheFirstFailingFormulaWithItsPosition) {
  const std::vector<FaultCase> cases = {
      {"power OUT 0", inputs(10, 0, 50, 50, 0), ErrorNumber::DivisionByZero, 784},
      {"powers of opposite signs", inputs(1, -1, 50, 50, 0), ErrorNumber::InvalidArgument, 784},
      {"OUTPUT impedance 0", inputs(0, 0, 50, 0, 10), ErrorNumber::DivisionByZero, 1164},
      {"impedances of opposite signs", inputs(0, 0, 50, -50, 10), ErrorNumber::InvalidArgument,
       1197},
      {"INPUT impedance 0", inputs(0, 0, 0, 50, 10), ErrorNumber::DivisionByZero, 1275},
      {"0 dB, equal impedances", inputs(0, 0, 50, 50, 0), ErrorNumber::DivisionByZero, 1275},
      {"0 dB from two equal powers", inputs(3, 3, 50, 50, 0), ErrorNumber::DivisionByZero, 1275},
      {"0 dB, impedance ratio 4", inputs(0, 0, 200, 50, 0), ErrorNumber::DivisionByZero, 1275},
      {"0 dB, impedance ratio 0.25", inputs(0, 0, 50, 200, 0), ErrorNumber::DivisionByZero, 1275},
      {"both powers negative", inputs(-1, -0.1f, 50, 50, 0), ErrorNumber::InvalidArgument, 1312},
      {"both impedances negative", inputs(1, 0.1f, -50, -50, 0), ErrorNumber::InvalidArgument,
       1312},
      {"386 dB: s too large", inputs(0, 0, 50, 50, 386), ErrorNumber::Overflow, 1236},
      {"500 dB", inputs(0, 0, 50, 50, 500), ErrorNumber::Overflow, 1236},
      {"770 dB: b too large", inputs(0, 0, 50, 50, 770), ErrorNumber::Overflow, 1214},
      {"1000 dB: a too large", inputs(0, 0, 50, 50, 1000), ErrorNumber::Overflow, 1197},
      {"-1000 dB without power: vout = 0 / 0", inputs(0, 0, 50, 50, -1000),
       ErrorNumber::DivisionByZero, 1329},
  };
  for (const FaultCase& c : cases) {
    for (Network network : {Network::Tee, Network::Pi}) {
      SCOPED_TRACE(c.name + (network == Network::Tee ? " (T)" : " (PI)"));
      const std::optional<ArithmeticStop> stop = stopOf(c.in, network);
      ASSERT_TRUE(stop.has_value());
      EXPECT_EQ(stop->error, c.error);
      EXPECT_EQ(stop->position, c.position);
    }
  }
}

// Extreme inputs that break one network and not the other. P is power IN, Zi and Zo the
// impedances, rho = P / (power OUT) = 10^(dB/10), k = Zi / Zo and a = sqrt(rho k); with
// vin^2 = Zi P the dissipations reduce to P times a factor of a and k:
//   T:  W1 = P (a^2 + k - 2a) / d,  W2 = 2P (a - k)^2 / (a d),  W3 = P k (a^2 + k - 2ak) / (a^2 d)
//   PI: W4 = P (a^2 + k - 2ak) / d, W5 = 2P k (a - 1)^2 / (a d), W6 = P k (a^2 + k - 2a) / (a^2 d)
// and the T currents to i2 = (vin / Zi)(1 - k / a), i3 = (vin / Zi)(k / a), where
// vin / Zi = sqrt(P / Zi) passes 3.4E+38 only for a subnormal Zi.
TEST(Faults, ExtremeInputsStopEachNetworkAtItsOwnFirstFailure) {
  const float largest = std::numeric_limits<float>::max();
  const float smallest = std::numeric_limits<float>::denorm_min();  // 2^-149, typed 1.4E-45
  const std::optional<ArithmeticStop> none;
  auto at = [](ErrorNumber error, ProgramPosition position) {
    return std::optional<ArithmeticStop>(ArithmeticStop{error, position});
  };
  const ErrorNumber overflow = ErrorNumber::Overflow;
  const ErrorNumber byZero = ErrorNumber::DivisionByZero;
  struct Case {
    std::string name;
    CalculationInputs in;
    std::optional<ArithmeticStop> tee, pi;
  };
  const std::vector<Case> cases = {
      {"k = 3E38 / 0.5", inputs(0, 0, 3e38f, 0.5f, 0), at(overflow, 1164), at(overflow, 1164)},
      // vout = sqrt(power OUT x Zo) but for the rounding of the stored loss: -585.31842 dB is
      // 2.6E-5 dB more gain than 1E-20 W to 3.4028235E+38 W, which makes vout 3E-6 too large.
      {"vout just above the largest single", inputs(1e-20f, largest, 3.4e38f, largest, 0),
       at(overflow, 1329), at(overflow, 1329)},
      // 20 dB, 1E-40 ohms both sides: vin / Zi = 1.7E39 and i2 = 0.9 of it. The PI pad's
      // largest dissipation is W4 = 0.82 P.
      {"i2 from a subnormal Zi", inputs(3e38f, 3e36f, 1e-40f, 1e-40f, 0), at(overflow, 1507), none},
      // 6.02 dB, 4E-41 to 1E-41 ohms: a = k = 4 so i2 = 0 and i3 = vin / Zi = 2.7E39. PI:
      // W4 = -P and W5 = 1.5 P.
      {"i3 from a subnormal Zo, k = a", inputs(3e38f, 7.5e37f, 4e-41f, 1e-41f, 0),
       at(overflow, 1542), at(overflow, 2059)},
      // 6.02 dB, 1.2E-39 ohms both sides: a = 2 splits vin / Zi = 5E38 into i2 = i3 = 2.5E38.
      {"i1 = i3 + i2", inputs(3e38f, 7.5e37f, 1.2e-39f, 1.2e-39f, 0), at(overflow, 1559), none},
      // 6.02 dB, 100 to 1 ohms: a = 20, d = 300; W1 = 1.53 P fits, W2 = 2.13 P does not.
      // PI: W4 = -11.7 P.
      {"W2", inputs(2e38f, 5e37f, 100, 1, 0), at(overflow, 1609), at(overflow, 2037)},
      // The same pad at 1.4E38 W: W1 = 2.1E38 and W2 = 3.0E38 fit, W3 = -2.92 P = -4.1E38.
      {"W3", inputs(1.4e38f, 3.5e37f, 100, 1, 0), at(overflow, 1634), at(overflow, 2037)},
      // -6.02 dB, 1 to 100 ohms: a = 0.05, d = -0.0075; W4 = -1.53 P, W5 = -48.1 P. T:
      // W1 = 11.7 P.
      {"W5", inputs(4e37f, 1.6e38f, 1, 100, 0), at(overflow, 1584), at(overflow, 2059)},
      // 3.01 dB, 50 to 800 ohms: a = 0.354, d = 0.0625; W4 = 2.29 P, W5 = 2.36 P fit,
      // W6 = -4.16 P. T: W1 = -8.3 P.
      {"W6", inputs(1e38f, 5e37f, 50, 800, 0), at(overflow, 1584), at(overflow, 2081)},
      // -750 dB: a = 3.2E-38, q1 = 2a / (a^2 - 1) and R5 = Zo / q1 = -7.9E38.
      {"R5 of a vanishing a", inputs(0, 0, 50, 50, -750), none, at(overflow, 1881)},
      // The shunt and series resistances scale with the impedances; below half the smallest
      // subnormal they are stored as 0 without a fault, and the next division by them fails.
      // 0.0001 dB at 2^-149 ohms both sides: R5 = Zo d / 2a = 1.2E-5 x 2^-149 is 0, and R6
      // divides by it.
      {"R5 stored as 0", inputs(0, 0, smallest, smallest, 0.0001f), none, at(byZero, 1921)},
      // 0.828 dB, Zo = 2^-149, Zi = 1E6 Zo: a = 1100, R5 = Zo d / 2a = 95 x 2^-149, but
      // R6 = Zo d / (a^2 + k - 2a) = 0.095 x 2^-149 is 0, so W6 = 0 / 0.
      {"R6 stored as 0", inputs(0, 0, 1.4e-39f, smallest, 0.828f), none, at(byZero, 2081)},
      // The mirror image: R4 = Zi d / (a^2 + k - 2ak) = 0.095 x 2^-149 is 0, so W4 = 0 / 0.
      {"R4 stored as 0", inputs(0, 0, smallest, 1.4e-39f, 0.828f), none, at(byZero, 2037)},
      // -920 dB at 5000 to 50 ohms: a is the smallest subnormal, so q1 = 2a / (a * a - 100)
      // stores as -0 and R5 = 1 / ((1 / 50) * q1) divides by zero. The T network has no
      // division by q1 and goes through.
      {"R5 of a vanishing voltage ratio", inputs(0, 0, 5000, 50, -920), none, at(byZero, 1881)},
  };
  for (const Case& c : cases) {
    for (Network network : {Network::Tee, Network::Pi}) {
      SCOPED_TRACE(c.name + (network == Network::Tee ? " (T)" : " (PI)"));
      const std::optional<ArithmeticStop>& expected = network == Network::Tee ? c.tee : c.pi;
      const std::optional<ArithmeticStop> stop = stopOf(c.in, network);
      ASSERT_EQ(stop.has_value(), expected.has_value())
          << (stop ? "stopped at " + std::to_string(stop->position) : "no stop");
      if (!stop) continue;
      EXPECT_EQ(stop->error, expected->error);
      EXPECT_EQ(stop->position, expected->position);
    }
  }
}

TEST(Faults, JustBelowTheThresholdsNothingFails) {
  // 385 dB: s is about 3.2E+38 and still fits; 0 dB at 50 to 51 ohms: d is tiny, not zero.
  for (const CalculationInputs& in : {inputs(0, 0, 50, 50, 385), inputs(0, 0, 50, 51, 0),
                                      inputs(1, 2, 50, 50, 0), inputs(1e38f, 1, 50, 50, 0)}) {
    for (Network network : {Network::Tee, Network::Pi}) {
      const std::optional<ArithmeticStop> stop = stopOf(in, network);
      EXPECT_FALSE(stop.has_value()) << "stopped at " << stop->position;
    }
  }
}

}  // namespace
