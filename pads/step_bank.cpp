// SPDX-License-Identifier: MIT
#include "pads/step_bank.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pads/circuit.h"
#include "pads/exact_double.h"
#include "pads/formulas.h"
#include "pads/ratings.h"
#include "pads/step_choice.h"
#include "pads/step_frequency.h"
#include "pads/step_tolerance.h"
#include "pads/wires.h"

namespace pads {

namespace {

// A section's resistors with their dissipations when it takes the full power.
std::vector<ResistorFigures> sectionResistors(const Network& network, std::span<const double> exact,
                                              std::span<const PartChoice> chosen,
                                              const StepRequest& request) {
  std::vector<double> standard;
  for (const PartChoice& c : chosen) standard.push_back(c.value);
  std::optional<Operation> exactOperation;
  std::optional<Operation> standardOperation;
  if (request.power) {
    exactOperation = drive(network, exact, request.impedance, request.impedance, *request.power);
    if (request.series) {
      standardOperation =
          drive(network, standard, request.impedance, request.impedance, *request.power);
    }
  }
  std::vector<ResistorFigures> resistors;
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const Resistor& r = network.resistors[i];
    const PartChoice& made = chosen[r.choice];
    ResistorFigures figures;
    figures.name = r.name;
    figures.exact = exact[r.choice];
    if (request.series) figures.standard = made.value;
    double most = 0;
    if (exactOperation) {
      figures.powerExact = exactOperation->resistorPowers[i];
      most = *figures.powerExact;
    }
    if (standardOperation) {
      figures.powerStandard = standardOperation->resistorPowers[i];
      most = std::max(most, *figures.powerStandard);
    }
    if (request.power && isPart(figures.exact) && !request.package) {
      figures.rating = ratingFor(most, request.derate);
    }
    figures.connection = made.connection;
    const std::array<double, 2> shares = powerShares(made);
    for (int p = 0; p < made.partCount(); ++p) {
      PartFigures part{.value = made.parts[p], .powerStandard = {}, .rating = {}};
      if (figures.powerStandard) part.powerStandard = shares[p] * *figures.powerStandard;
      if (request.power && isPart(made.value)) {
        const double share = shares[p] * most;
        if (request.package) {
          const double derated = deratedPower(*request.package, request.ambient);
          part.deratedRating = derated;
          if (share > 0) part.margin = derated / share;
          part.filmTemperature = filmTemperature(*request.package, request.ambient, share);
        } else {
          part.rating = ratingFor(share, request.derate);
        }
      }
      figures.parts.push_back(part);
    }
    resistors.push_back(std::move(figures));
  }
  return resistors;
}

}  // namespace

std::vector<double> binarySections(int count, double step) {
  std::vector<double> sections;
  for (int k = 0; k < count; ++k) sections.push_back(step * twoToThe(k));
  return sections;
}

StepDesign designStepBank(const StepRequest& request) {
  const double z = request.impedance;
  const Network network = makeNetwork(request.network, z, z);
  const std::size_t n = request.sections.size();

  std::vector<std::vector<double>> exact;
  for (const double loss : request.sections) {
    exact.push_back(exactValues(request.network, z, z, loss));
  }
  std::vector<std::vector<PartChoice>> chosen(n);
  std::vector<TwoPort> ports(n);
  if (request.series) {
    std::vector<std::vector<SectionOption>> options;
    for (std::size_t k = 0; k < n; ++k) {
      options.push_back(sectionOptions(network, exact[k], *request.series, z, request.sections[k],
                                       request.choice));
    }
    const std::vector<std::size_t> best = chooseBank(options, request.sections, request.choice);
    for (std::size_t k = 0; k < n; ++k) {
      chosen[k] = options[k][best[k]].values;
      ports[k] = options[k][best[k]].ports;
    }
  } else {
    for (std::size_t k = 0; k < n; ++k) {
      for (const double v : exact[k]) chosen[k].push_back(singlePart(v));
      ports[k] = measureTwoPort(network, exact[k], z);
    }
  }

  StepDesign design;
  design.request = request;
  for (std::size_t k = 0; k < n; ++k) {
    design.sections.push_back(
        {request.sections[k], sectionResistors(network, exact[k], chosen[k], request), ports[k]});
  }
  if (request.power) {
    double most = 0;
    for (const StepSection& s : design.sections) {
      for (const ResistorFigures& r : s.resistors) {
        most = std::max({most, r.powerExact.value_or(0), r.powerStandard.value_or(0)});
      }
    }
    design.largestDissipation = most;
    for (const StepSection& s : design.sections) {
      for (const ResistorFigures& r : s.resistors) {
        for (const PartFigures& p : r.parts) {
          design.overloaded = design.overloaded || (p.margin && *p.margin < request.derate);
        }
      }
    }
  }

  std::vector<TwoPort> cascaded;
  everySetting(ports, cascaded);
  const std::vector<double> nominal = nominalLosses(request.sections);
  const double throughLoss = cascaded[0].loss();
  double sumOfSquares = 0;
  design.worstLossError = -1;
  design.worstReturnLoss = std::numeric_limits<double>::infinity();
  design.worstRelativeError = 0;
  std::vector<double> errors;
  for (std::uint32_t s = 0; s < cascaded.size(); ++s) {
    const StepSetting setting{s, nominal[s], cascaded[s].loss(), returnLossOf(cascaded[s].s11),
                              returnLossOf(cascaded[s].s22)};
    const double error = std::fabs(setting.error());
    if (error > design.worstLossError) {
      design.worstLossError = error;
      design.worstLossErrorSetting = s;
    }
    const double returnLoss = std::min(setting.returnLossIn, setting.returnLossOut);
    if (returnLoss < design.worstReturnLoss) {
      design.worstReturnLoss = returnLoss;
      design.worstReturnLossSetting = s;
    }
    design.worstRelativeError = std::max(design.worstRelativeError,
                                         std::fabs(setting.loss - throughLoss - setting.nominal));
    sumOfSquares += error * error;
    errors.push_back(error);
    design.settings.push_back(setting);
  }
  design.rmsLossError = std::sqrt(sumOfSquares / static_cast<double>(cascaded.size()));

  if (request.tolerancePercent) {
    design.tolerance = bankTolerance(network, chosen, request.sections, z,
                                     *request.tolerancePercent, request.trials, kToleranceSeed);
    errors = design.tolerance->worstError;
  }
  design.accuracy = fitStatedAccuracy(nominal, errors);
  if (request.package && request.frequency) {
    design.frequency =
        bankFrequencyFigures(design, request.package->parasitics, *request.frequency);
  }
  return design;
}

}  // namespace pads
