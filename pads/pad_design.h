// SPDX-License-Identifier: MIT
#pragma once
// One whole design: the exact values, the standard values chosen for them, what those give
// when measured in the circuit, and each resistor's dissipation and rating.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pads/circuit.h"
#include "pads/formulas.h"
#include "pads/frequency_response.h"
#include "pads/network.h"
#include "pads/packages.h"
#include "pads/series.h"
#include "pads/standard_choice.h"
#include "pads/tolerance.h"

namespace pads {

struct PartOverrides {
  std::optional<double> seriesInductance;     // H
  std::optional<double> parallelCapacitance;  // F
  std::optional<double> padCapacitance;       // F, each pad
};

struct DesignRequest {
  NetworkKind network;
  double impedanceIn;   // ohms
  double impedanceOut;  // ohms
  // dB, at least the minimum loss (above 0 between equal impedances); the minimum-loss pad
  // and the splitter have their own loss, which replaces this one.
  double loss;
  std::optional<double> power;             // W into the pad; none: no dissipations or ratings
  std::optional<Series> series;            // none: exact values only
  double derate = 2;                       // a rating is at least this many times the dissipation
  ChoiceRule choice = {};                  // how the standard values are chosen
  std::optional<double> tolerancePercent;  // none: no corners
  int ways = kFewestWays;                  // the splitter's outputs
  // The chips the pad is built of. With a power, each position takes as many equal parts as
  // its dissipation needs at the ambient (see partsToShare), and the parts are rated by the
  // package's derated power instead of the ratings sold.
  std::optional<Package> package = {};
  double ambient = kDefaultAmbient;  // °C
  // Parasitics that replace the package's for a known part; the three together stand for a
  // package of their own.
  PartOverrides overrides = {};
  // None: no frequency response.
  std::optional<FrequencyRequest> frequency = std::nullopt;
};

// The parasitics of each part of a design: the package's with the overrides in their place,
// or the overrides alone when all three are given; none otherwise.
std::optional<Parasitics> partParasitics(const DesignRequest& request);

// One standard part of a resistor.
struct PartFigures {
  double value;                         // ohms
  std::optional<double> powerStandard;  // W, its share of the resistor's
  std::optional<double> rating;         // W, from its share of the larger dissipation
  // In a package, with a power: the package's rating at the ambient (W), that over the part's
  // share of the larger dissipation (at least the derate factor; none for no dissipation), and
  // the film's temperature (°C) with that share.
  std::optional<double> deratedRating = {};
  std::optional<double> margin = {};
  std::optional<double> filmTemperature = {};
};

struct ResistorFigures {
  std::string name;
  double exact;                         // ohms; 0 is a wire, infinity no resistor at all
  std::optional<double> standard;       // ohms, in the series; absent without a series
  std::optional<double> powerExact;     // W with the exact values and the asked power in
  std::optional<double> powerStandard;  // W with the standard values from the same source
  // W, from the larger of the two dissipations; absent without a power, for a wire or an
  // absent resistor, and above 1 kW.
  std::optional<double> rating;
  // How the standard value is made, and of what; a single part without a series too, which
  // is then the exact value. In a package, a position may be N equal parts, each one here.
  Connection connection = Connection::Single;
  std::vector<PartFigures> parts;
  // In a package, with a power: W with the output open and with it shorted while the source
  // keeps driving (a splitter's first output, see faultDissipations), and whether a part would
  // then take more than its derated rating.
  std::optional<double> powerOutputOpen = {};
  std::optional<double> powerOutputShorted = {};
  bool overloadedOutputOpen = false;
  bool overloadedOutputShorted = false;
  // More than 0: the parts are that many equal ones that share the power (N in "N × 240 Ω").
  int equalParts = 0;
};

// How well one port matches its impedance.
struct PortMatch {
  std::optional<double> returnLoss;  // dB; absent for a perfect match (an infinite one)
  double vswr;                       // 1 for a perfect match
};

// What a set of values gives in the circuit between the two impedances.
struct MatchFigures {
  double loss;    // dB, -20 log10 |S21| with each port referred to its own impedance
  PortMatch in;   // the input, with the output loaded
  PortMatch out;  // the (first) output, with the source's resistance at the input
};

// A runner-up of the choice.
struct Alternative {
  std::vector<double> values;  // ohms, one a resistor in the network's order
  MatchFigures figures;
};

// The pad of the same loss as two sections of half the loss each (see flatterAsTwoSections).
struct TwoSections {
  double sectionLoss;  // dB, each section's
  // The first section between the input's and the output's impedances, the second between
  // the output's; each with its own standard values, as the pad's resistors.
  std::vector<ResistorFigures> first;
  std::vector<ResistorFigures> second;
  FrequencyResponse response;  // of the two in a row, over the same sweep
};

struct PadDesign {
  DesignRequest request;                     // as asked, with the loss the pad has
  double minimumLoss;                        // dB; 0 between equal impedances
  std::vector<ResistorFigures> resistors;    // in the network's order
  std::optional<MatchFigures> withStandard;  // absent without a series
  std::vector<Alternative> alternatives;     // in rank order; none without a series
  // Over the corners of the standard values, or of the exact ones without a series.
  std::optional<ToleranceFigures> tolerance;
  // The splitter's: dB from one output to another with every other port matched, with the
  // standard values where there are any; absent for every other network.
  std::optional<double> isolation = {};
  // With a frequency asked: the response of the parts that the design fits (the standard
  // values with a series, the exact ones without), and the pad as two sections where they
  // are flatter.
  std::optional<FrequencyResponse> response = std::nullopt;
  std::optional<TwoSections> twoSections = std::nullopt;
};

// The loss (dB) from the second output to the first of a network with several, the source at
// the second and every other port loaded with `impedance`.
double isolationBetweenOutputs(const Network& network, std::span<const double> values,
                               double impedance);

// What every design of a table shares, worked out once from any of its requests: the network
// between its impedances, the least loss between them, the scales of its ports' scattering and
// the reflection of its return-loss goal.
struct DesignBasis {
  Network network;
  LeastLoss leastLoss;
  PortScales ports;
  double reflectionGoal;  // 10^(-minReturnLoss / 20)
};
DesignBasis designBasis(const DesignRequest& request);

// A design on the basis of its request's network, impedances, ways and choice rule. Both throw
// TooManyParts where a position in the package needs more than kMostEqualParts parts.
PadDesign designPad(DesignRequest request, const DesignBasis& basis);
// The same, working out its own basis.
PadDesign designPad(DesignRequest request);

// The match of a port of reflection coefficient Γ (S11 or S22). A |Γ| below 10^-12 is a
// perfect match: the exact values reach it to within double rounding.
PortMatch reflectionMatch(double reflection);
// The same for a port whose impedance is `measured` against the `nominal` one.
PortMatch portMatch(double measured, double nominal);

}  // namespace pads
