// SPDX-License-Identifier: MIT
// The computation behind one results screen, without a terminal: one whole design (common
// quantities, resistances, dissipations) and the drawing of the whole results screen into
// the console model, which includes the design and all number formatting. Then the engine of
// `attenuator design` without its output: one row of a table as the table designs it.

#include <benchmark/benchmark.h>

#include "app/equations.h"
#include "app/screens.h"
#include "console/console.h"
#include "console/screen.h"
#include "pads/pad_design.h"

namespace {

// A display that shows nothing and a keyboard that never delivers.
class NullPlatform final : public console::Platform {
 public:
  void enterTextMode() override {}
  void present(const console::ScreenState&) override {}
  void leaveTextMode(const console::ScreenState&) override {}
  void beep() override {}
  void collectKeys(console::KeySink&) override {}
  void pause(console::KeySink&, std::chrono::milliseconds) override {}
};

// 50 ohms to 75 ohms at 10 dB with 10 W in: every quantity is an ordinary number.
app::CalculationInputs typicalInputs() {
  using numeric::Single;
  return app::CalculationInputs{Single(10.0f), Single(1.0f), Single(50.0f), Single(75.0f),
                                Single(10.0f)};
}

void wholeTeeDesign(benchmark::State& state) {
  const app::CalculationInputs inputs = typicalInputs();
  numeric::Arithmetic arithmetic([](numeric::ErrorNumber, numeric::ProgramPosition) {});
  for (auto _ : state) {
    app::CalculationResult result{};
    app::computeCommonQuantities(inputs, result, arithmetic);
    app::computeTeeNetwork(inputs, result, arithmetic);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(wholeTeeDesign);

void wholePiDesign(benchmark::State& state) {
  const app::CalculationInputs inputs = typicalInputs();
  numeric::Arithmetic arithmetic([](numeric::ErrorNumber, numeric::ProgramPosition) {});
  for (auto _ : state) {
    app::CalculationResult result{};
    app::computeCommonQuantities(inputs, result, arithmetic);
    app::computePiResistances(inputs, result, arithmetic);
    app::computePiDissipations(result, arithmetic);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(wholePiDesign);

void resultsScreen(benchmark::State& state, app::ChosenNetwork network) {
  NullPlatform platform;
  console::Console console(platform);
  console::startProgram(console);
  console::selectScreenMode(console, console::kTextMode);
  console::setColours(console, 7, 1);
  const app::CalculationInputs inputs = typicalInputs();
  for (auto _ : state) {
    app::showResults(console, inputs, network);
    benchmark::DoNotOptimize(console.screen.cells);
  }
}
BENCHMARK_CAPTURE(resultsScreen, tee, app::ChosenNetwork::Tee);
BENCHMARK_CAPTURE(resultsScreen, pi, app::ChosenNetwork::Pi);

}  // namespace

// A 50-ohm PI pad of 20 dB in E96 parts, with the table's basis worked out once; and the same
// with two parts a position and the corners of 1 % parts.
void engineDesign(benchmark::State& state, int partsPerPosition, std::optional<double> tolerance) {
  pads::DesignRequest request{.network = pads::NetworkKind::Pi,
                              .impedanceIn = 50,
                              .impedanceOut = 50,
                              .loss = 20,
                              .power = std::nullopt,
                              .series = pads::Series::E96,
                              .tolerancePercent = tolerance};
  request.choice.partsPerPosition = partsPerPosition;
  const pads::DesignBasis basis = pads::designBasis(request);
  for (auto _ : state) {
    pads::PadDesign design = pads::designPad(request, basis);
    benchmark::DoNotOptimize(design);
  }
}
BENCHMARK_CAPTURE(engineDesign, pi_e96, 1, std::nullopt);
BENCHMARK_CAPTURE(engineDesign, pi_e96_pairs_one_percent, 2, 1.0);

BENCHMARK_MAIN();
