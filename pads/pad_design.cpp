// SPDX-License-Identifier: MIT
#include "pads/pad_design.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/portable_math.h"
#include "pads/ratings.h"

namespace pads {

namespace {

constexpr double kPerfectReflection = 1e-12;
// A dissipation below this share of the power in is the rounding of one that is 0: in a
// matched bridged T no current flows through the output arm.
constexpr double kNoDissipation = 1e-24;
// Worse return losses within 1e-9 dB are equal, and the loss decides: as a ratio of
// reflections, 10^(1e-9 / 20) - 1.
constexpr double kEqualReflection = 1.1513e-10;

bool isPart(double value) {
  return value != 0 && std::isfinite(value);
}

double reflection(double measured, double nominal) {
  const double r = std::fabs((measured - nominal) / (measured + nominal));
  return r < kPerfectReflection ? 0 : r;
}

// One combination as the choice ranks it: by the worse reflection of the two ports (the
// worse return loss, without its logarithm), then by how far its loss is from the asked one.
struct Candidate {
  double worseReflection;
  PortFigures ports;
};

// Whether `a` is the better choice than `b` for a pad asked to have `loss`.
bool better(const Candidate& a, const Candidate& b, double loss) {
  const double larger = std::max(a.worseReflection, b.worseReflection);
  if (std::fabs(a.worseReflection - b.worseReflection) > kEqualReflection * larger) {
    return a.worseReflection < b.worseReflection;
  }
  return std::fabs(a.ports.loss() - loss) < std::fabs(b.ports.loss() - loss);
}

}  // namespace

PortMatch portMatch(double measured, double nominal) {
  const double r = reflection(measured, nominal);
  if (r == 0) return {std::nullopt, 1.0};
  return {-20 * decimalLog(r), (1 + r) / (1 - r)};
}

MatchFigures measureMatch(const Network& network, std::span<const double> values,
                          double impedanceIn, double impedanceOut) {
  const Measurement m = measure(network, values, impedanceIn, impedanceOut, 1);
  return {m.operation.loss(), portMatch(m.inputImpedance, impedanceIn),
          portMatch(m.outputImpedance, impedanceOut)};
}

std::vector<double> chooseStandardValues(const Network& network, std::span<const double> exact,
                                         Series series, double impedanceIn, double impedanceOut,
                                         double loss) {
  std::vector<Neighbours> options;
  for (const double value : exact) {
    options.push_back(isPart(value) ? neighbours(series, value) : Neighbours{value, value});
  }
  std::vector<double> best;
  std::optional<Candidate> bestCandidate;
  std::vector<double> values(exact.size());
  // Bit i of the combination picks the value above for choice i.
  for (unsigned combination = 0; combination < (1u << exact.size()); ++combination) {
    bool repeats = false;
    for (std::size_t i = 0; i < exact.size(); ++i) {
      const bool above = (combination >> i) & 1u;
      values[i] = above ? options[i].above : options[i].below;
      // Where both neighbours are one value, its "above" half repeats the "below" half.
      if (above && options[i].above == options[i].below) repeats = true;
    }
    if (repeats) continue;
    const PortFigures ports = measurePorts(network, values, impedanceIn, impedanceOut);
    const Candidate candidate{std::max(reflection(ports.inputImpedance, impedanceIn),
                                       reflection(ports.outputImpedance, impedanceOut)),
                              ports};
    if (!bestCandidate || better(candidate, *bestCandidate, loss)) {
      best = values;
      bestCandidate = candidate;
    }
  }
  return best;
}

PadDesign designPad(DesignRequest request) {
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  if (request.network == NetworkKind::MinimumLoss) request.loss = minimumLoss(zin, zout);
  if (request.network == NetworkKind::Splitter) request.loss = splitterLoss();

  const Network network = makeNetwork(request.network, zin, zout);
  const std::vector<double> exact = exactValues(request.network, zin, zout, request.loss);

  PadDesign design{request, minimumLoss(zin, zout), {}, std::nullopt};
  design.resistors.reserve(network.resistors.size());
  std::vector<double> standard;
  std::optional<Operation> exactOperation;
  std::optional<Operation> standardOperation;
  if (request.power) exactOperation = drive(network, exact, zin, zout, *request.power);
  if (request.series) {
    standard = chooseStandardValues(network, exact, *request.series, zin, zout, request.loss);
    // The loss and the match do not depend on the power; the dissipations are for the power
    // asked, or for 1 W and then unused.
    const Measurement m = measure(network, standard, zin, zout, request.power.value_or(1));
    design.withStandard = MatchFigures{m.operation.loss(), portMatch(m.inputImpedance, zin),
                                       portMatch(m.outputImpedance, zout)};
    if (request.power) standardOperation = m.operation;
  }

  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const Resistor& resistor = network.resistors[i];
    ResistorFigures figures{resistor.name, exact[resistor.choice], std::nullopt,
                            std::nullopt,  std::nullopt,           std::nullopt};
    if (request.series) figures.standard = standard[resistor.choice];
    if (exactOperation) {
      const auto shown = [&request](double watts) {
        return watts < kNoDissipation * *request.power ? 0.0 : watts;
      };
      figures.powerExact = shown(exactOperation->resistorPowers[i]);
      double most = *figures.powerExact;
      if (standardOperation) {
        figures.powerStandard = shown(standardOperation->resistorPowers[i]);
        most = std::max(most, *figures.powerStandard);
      }
      if (isPart(figures.exact)) figures.rating = ratingFor(most, request.derate);
    }
    design.resistors.push_back(figures);
  }
  return design;
}

}  // namespace pads
