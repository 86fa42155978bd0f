// SPDX-License-Identifier: MIT
#include "pads/pad_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "pads/board.h"
#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/portable_math.h"
#include "pads/power_sharing.h"
#include "pads/ratings.h"
#include "pads/two_sections.h"
#include "pads/wires.h"

namespace pads {

namespace {

// A dissipation below this share of the power in is the rounding of one that is 0: in a
// matched bridged T no current flows through the output arm.
constexpr double kNoDissipation = 1e-24;

// The loss and the return losses of the scattering parameters, as a network analyser shows
// them; between mismatched ports the loss is more than the ratio of the powers in and out by
// the power the input reflects.
MatchFigures matchOf(const Scattering& s) {
  const PortMatch in = reflectionMatch(s.s11);
  // A symmetric pad between equal impedances mostly gives both ports the very same |S|, whose
  // match is then the input's.
  const bool same = std::fabs(s.s22) == std::fabs(s.s11);
  return {s.loss(), in, same ? in : reflectionMatch(s.s22)};
}

// Each value of the combination, one a resistor in the network's order.
std::vector<double> perResistor(const Network& network, std::span<const double> values) {
  std::vector<double> result;
  result.reserve(network.resistors.size());
  for (const Resistor& r : network.resistors) result.push_back(values[r.choice]);
  return result;
}

// The parts of a resistor, with their shares of its dissipation when there is a power; in a
// package, rated by the package at the ambient.
std::vector<PartFigures> partsOf(const PartChoice& choice, const ResistorFigures& resistor,
                                 const DesignRequest& request) {
  std::vector<PartFigures> parts;
  parts.reserve(static_cast<std::size_t>(choice.partCount()));
  const std::array<double, 2> shares = powerShares(choice);
  for (int p = 0; p < choice.partCount(); ++p) {
    const std::size_t at = std::min(p, 1);
    PartFigures part{.value = choice.parts[at], .powerStandard = {}, .rating = {}};
    if (resistor.powerStandard) part.powerStandard = shares[at] * *resistor.powerStandard;
    if (resistor.powerExact && isPart(choice.value)) {
      const double most =
          shares[at] * std::max(*resistor.powerExact, resistor.powerStandard.value_or(0));
      if (request.package) {
        const double derated = deratedPower(*request.package, request.ambient);
        part.deratedRating = derated;
        if (most > 0) part.margin = derated / most;
        part.filmTemperature = filmTemperature(*request.package, request.ambient, most);
      } else {
        part.rating = ratingFor(most, request.derate);
      }
    }
    parts.push_back(part);
  }
  return parts;
}

// Whether a part of the choice would take more than `capacity` W of a resistor's `watts`.
bool overloads(const PartChoice& choice, double watts, double capacity) {
  const std::array<double, 2> shares = powerShares(choice);
  return std::max(shares[0], shares[1]) * watts > capacity * (1 + 1e-9);
}

// The equal parts each choice needs in the package for the larger of each of its resistors'
// dissipations, at least `counts` already; mirrors of a symmetric pad take the larger of
// their two counts, so that they stay one value. Throws TooManyParts.
std::vector<int> sharedCounts(const Network& network, const DesignRequest& request,
                              std::span<const double> powers, std::vector<int> counts) {
  const double perPart = deratedPower(*request.package, request.ambient) / request.derate;
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const Resistor& r = network.resistors[i];
    const int need = partsToShare(powers[i], perPart);
    if (need > kMostEqualParts) throw TooManyParts(r.name, powers[i], perPart);
    counts[r.choice] = std::max(counts[r.choice], need);
  }
  for (const Mirror m : mirrorsBetween(network.kind, request.impedanceIn, request.impedanceOut)) {
    const int larger = std::max(counts[m.first], counts[m.second]);
    counts[m.first] = larger;
    counts[m.second] = larger;
  }
  return counts;
}

std::vector<double> largerOf(std::span<const double> a, std::span<const double> b) {
  std::vector<double> result(a.begin(), a.end());
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = std::max(result[i], b[i]);
  return result;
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

std::optional<Parasitics> partParasitics(const DesignRequest& request) {
  const PartOverrides& o = request.overrides;
  if (!request.package && !(o.seriesInductance && o.parallelCapacitance && o.padCapacitance)) {
    return std::nullopt;
  }
  const Parasitics base = request.package ? request.package->parasitics : Parasitics{0, 0, 0};
  return Parasitics{.seriesInductance = o.seriesInductance.value_or(base.seriesInductance),
                    .parallelCapacitance = o.parallelCapacitance.value_or(base.parallelCapacitance),
                    .padCapacitance = o.padCapacitance.value_or(base.padCapacitance)};
}

double isolationBetweenOutputs(const Network& network, std::span<const double> values,
                               double impedance) {
  Network turned = network;
  turned.input = network.outputs[1];
  turned.outputs[1] = network.input;
  return drive(turned, values, impedance, impedance, 1).loss();
}

DesignBasis designBasis(const DesignRequest& request) {
  return {makeNetwork(request.network, request.impedanceIn, request.impedanceOut, request.ways),
          leastLoss(request.impedanceIn, request.impedanceOut),
          PortScales(request.impedanceIn, request.impedanceOut),
          reflectionGoal(request.choice.minReturnLoss)};
}

PadDesign designPad(DesignRequest request) {
  const DesignBasis basis = designBasis(request);
  return designPad(request, basis);
}

PadDesign designPad(DesignRequest request, const DesignBasis& basis) {
  const double zin = request.impedanceIn;
  const double zout = request.impedanceOut;
  const double minimum = basis.leastLoss.decibels;
  if (request.network == NetworkKind::MinimumLoss) request.loss = minimum;
  if (request.network == NetworkKind::Splitter) request.loss = splitterLoss(request.ways);

  const Network& network = basis.network;
  const ChoiceValues exactRoom =
      exactChoiceValues(request.network, zin, zout, request.loss, basis.leastLoss, request.ways);
  const std::span<const double> exact = exactRoom.span();
  const bool sharing = request.package && request.power;

  PadDesign design{request, minimum, {}, std::nullopt, {}, std::nullopt};
  design.resistors.reserve(network.resistors.size());
  // The values the parts make, one a choice: the exact ones until a series gives others.
  std::array<PartChoice, ChoiceValues::kRoom> chosenRoom;
  const std::span<PartChoice> chosen(chosenRoom.data(), exact.size());
  for (std::size_t c = 0; c < exact.size(); ++c) chosen[c] = singlePart(exact[c]);
  // The standard values, one a choice, with a series.
  std::array<double, ChoiceValues::kRoom> standardRoom{};
  const std::span<const double> standard(standardRoom.data(), exact.size());
  std::optional<Operation> exactOperation;
  std::optional<Operation> standardOperation;
  if (request.power) exactOperation = drive(network, exact, zin, zout, *request.power);
  // In a package, each choice's count of equal parts: from the exact values' dissipations,
  // then raised where the standard values' dissipate more, until each fits. None is one part
  // each.
  std::vector<int> counts;
  if (sharing) {
    counts = sharedCounts(network, request, exactOperation->resistorPowers,
                          std::vector<int>(exact.size(), 1));
  }
  if (request.series) {
    std::vector<Combination> ranked;
    Measurement m;
    for (;;) {
      ranked = chooseStandardValues(network, exact, *request.series, zin, zout, request.loss,
                                    request.choice, basis.reflectionGoal, counts);
      for (std::size_t c = 0; c < exact.size(); ++c) {
        standardRoom[c] = ranked.front().values[c].value;
      }
      // The loss and the match do not depend on the power; without one they are all there is
      // to measure.
      if (!request.power) {
        m.scattering = scattering(network, standard, basis.ports);
        break;
      }
      m = measure(network, standard, zin, zout, *request.power);
      if (!sharing) break;
      const std::vector<int> raised = sharedCounts(
          network, request, largerOf(exactOperation->resistorPowers, m.operation.resistorPowers),
          counts);
      if (raised == counts) break;
      counts = raised;
    }
    std::copy(ranked.front().values.begin(), ranked.front().values.end(), chosen.begin());
    design.withStandard = matchOf(m.scattering);
    if (request.power) standardOperation = m.operation;
    for (std::size_t i = 1; i < ranked.size(); ++i) {
      const std::vector<double> values = ranked[i].resistances();
      design.alternatives.push_back(
          {perResistor(network, values), matchOf(scattering(network, values, basis.ports))});
    }
  }
  if (!request.series) {
    // Exact values shared by equal parts: in parallel, whose inductances divide.
    for (std::size_t c = 0; c < exact.size(); ++c) {
      if (c < counts.size() && counts[c] > 1 && isPart(exact[c])) {
        chosen[c] = makeEqualParts(exact[c] * counts[c], Connection::Parallel, counts[c]);
      }
    }
  }
  if (request.tolerancePercent) {
    design.tolerance = toleranceCorners(network, chosen, zin, zout, *request.tolerancePercent);
  }
  if (request.network == NetworkKind::Splitter) {
    design.isolation = isolationBetweenOutputs(network, request.series ? standard : exact, zin);
  }
  std::optional<FaultDissipations> faults;
  if (sharing) {
    faults = faultDissipations(network, request.series ? standard : exact, zin, *request.power);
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
      if (isPart(figures.exact) && !request.package) {
        figures.rating = ratingFor(most, request.derate);
      }
    }
    const PartChoice& made = chosen[resistor.choice];
    figures.connection = made.connection;
    figures.equalParts = made.equalParts;
    figures.parts = partsOf(made, figures, request);
    if (faults) {
      const double capacity = deratedPower(*request.package, request.ambient);
      figures.powerOutputOpen = faults->outputOpen[i];
      figures.powerOutputShorted = faults->outputShorted[i];
      figures.overloadedOutputOpen = overloads(made, faults->outputOpen[i], capacity);
      figures.overloadedOutputShorted = overloads(made, faults->outputShorted[i], capacity);
    }
    design.resistors.push_back(std::move(figures));
  }
  const std::optional<Parasitics> parasitics = partParasitics(request);
  if (const std::optional<FrequencyRequest>& f = request.frequency; f && parasitics) {
    design.response =
        frequencyResponse(boardOf(design), *parasitics, f->sweep, f->flatness, f->returnLossLimit);
    design.twoSections = flatterAsTwoSections(design, *design.response, *parasitics, *f);
  }
  return design;
}

}  // namespace pads
