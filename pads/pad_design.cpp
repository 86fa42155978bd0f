// SPDX-License-Identifier: MIT
#include "pads/pad_design.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pads/board.h"
#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/portable_math.h"
#include "pads/ratings.h"
#include "pads/two_sections.h"

namespace pads {

namespace {

// A dissipation below this share of the power in is the rounding of one that is 0: in a
// matched bridged T no current flows through the output arm.
constexpr double kNoDissipation = 1e-24;

bool isPart(double value) {
  return value != 0 && std::isfinite(value);
}

// The loss and the return losses of the scattering parameters, as a network analyser shows
// them; between mismatched ports the loss is more than the ratio of the powers in and out by
// the power the input reflects.
MatchFigures matchOf(const Measurement& m) {
  return {m.scattering.loss(), reflectionMatch(m.scattering.s11),
          reflectionMatch(m.scattering.s22)};
}

// Each value of the combination, one a resistor in the network's order.
std::vector<double> perResistor(const Network& network, std::span<const double> values) {
  std::vector<double> result;
  result.reserve(network.resistors.size());
  for (const Resistor& r : network.resistors) result.push_back(values[r.choice]);
  return result;
}

// The parts of a resistor, with their shares of its dissipation when there is a power.
std::vector<PartFigures> partsOf(const PartChoice& choice, const ResistorFigures& resistor,
                                 double derate) {
  std::vector<PartFigures> parts;
  const std::array<double, 2> shares = powerShares(choice);
  for (int p = 0; p < choice.partCount(); ++p) {
    PartFigures part{choice.parts[p], std::nullopt, std::nullopt};
    if (resistor.powerStandard) part.powerStandard = shares[p] * *resistor.powerStandard;
    if (resistor.powerExact && isPart(choice.value)) {
      const double most = std::max(*resistor.powerExact, resistor.powerStandard.value_or(0));
      part.rating = ratingFor(shares[p] * most, derate);
    }
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

PortMatch reflectionMatch(double reflection) {
  constexpr double kPerfect = 1e-12;
  const double r = std::fabs(reflection);
  if (r < kPerfect) return {std::nullopt, 1.0};
  return {-20 * decimalLog(r), (1 + r) / (1 - r)};
}

PortMatch portMatch(double measured, double nominal) {
  return reflectionMatch(reflectionCoefficient(measured, nominal));
}

MatchFigures measureMatch(const Network& network, std::span<const double> values,
                          double impedanceIn, double impedanceOut) {
  return matchOf(measure(network, values, impedanceIn, impedanceOut, 1));
}

DesignBasis designBasis(const DesignRequest& request) {
  return {leastLoss(request.impedanceIn, request.impedanceOut),
          reflectionGoal(request.choice.minReturnLoss)};
}

PadDesign designPad(DesignRequest request) {
  const DesignBasis basis = designBasis(request);
  return designPad(std::move(request), basis);
}

PadDesign designPad(DesignRequest request, const DesignBasis& basis) {
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  const double minimum = basis.leastLoss.decibels;
  if (request.network == NetworkKind::MinimumLoss) request.loss = minimum;
  if (request.network == NetworkKind::Splitter) request.loss = splitterLoss();

  const Network network = makeNetwork(request.network, zin, zout);
  const std::vector<double> exact =
      exactValues(request.network, zin, zout, request.loss, basis.leastLoss);

  PadDesign design{request, minimum, {}, std::nullopt, {}, std::nullopt};
  design.resistors.reserve(network.resistors.size());
  // The values the parts make, one a choice: the exact ones until a series gives others.
  std::vector<PartChoice> chosen;
  for (const double value : exact) chosen.push_back(singlePart(value));
  std::vector<double> standard;
  std::optional<Operation> exactOperation;
  std::optional<Operation> standardOperation;
  if (request.power) exactOperation = drive(network, exact, zin, zout, *request.power);
  if (request.series) {
    const std::vector<Combination> ranked =
        chooseStandardValues(network, exact, *request.series, zin, zout, request.loss,
                             request.choice, basis.reflectionGoal);
    chosen = ranked.front().values;
    standard = ranked.front().resistances();
    // The loss and the match do not depend on the power; the dissipations are for the power
    // asked, or for 1 W and then unused.
    const Measurement m = measure(network, standard, zin, zout, request.power.value_or(1));
    design.withStandard = matchOf(m);
    if (request.power) standardOperation = m.operation;
    for (std::size_t i = 1; i < ranked.size(); ++i) {
      const std::vector<double> values = ranked[i].resistances();
      design.alternatives.push_back(
          {perResistor(network, values), measureMatch(network, values, zin, zout)});
    }
  }
  if (request.tolerancePercent) {
    design.tolerance = toleranceCorners(network, chosen, zin, zout, *request.tolerancePercent);
  }

  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const Resistor& resistor = network.resistors[i];
    ResistorFigures figures{resistor.name, exact[resistor.choice], std::nullopt,       std::nullopt,
                            std::nullopt,  std::nullopt,           Connection::Single, {}};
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
    const PartChoice& made = chosen[resistor.choice];
    figures.connection = made.connection;
    figures.parts = partsOf(made, figures, request.derate);
    design.resistors.push_back(figures);
  }
  if (const std::optional<FrequencyRequest>& f = request.frequency) {
    design.response = frequencyResponse(boardOf(design), f->parasitics, f->sweep, f->flatness,
                                        f->returnLossLimit);
    design.twoSections = flatterAsTwoSections(design, *design.response, *f);
  }
  return design;
}

}  // namespace pads
