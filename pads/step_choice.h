// SPDX-License-Identifier: MIT
#pragma once
// The standard values of a step attenuator's sections, chosen together: the figure that
// counts is the bank's over every setting, not each section's own. It is the single pad's
// score with the worst loss error and the worst reflection of all settings in it.

#include <cstddef>
#include <span>
#include <vector>

#include "pads/network.h"
#include "pads/series.h"
#include "pads/standard_choice.h"
#include "pads/standard_parts.h"
#include "pads/two_port.h"

namespace pads {

// Settings are numbered by their sections: bit k of a setting is section k switched in.
// Every setting's two-port, its sections cascaded in order and the rest through lines;
// `settings` is resized to 2^n.
void everySetting(std::span<const TwoPort> sections, std::vector<TwoPort>& settings);

// Every setting's nominal loss, the sum of its sections' (dB).
std::vector<double> nominalLosses(std::span<const double> sectionLosses);

// What a bank gives over every setting.
struct BankScore {
  double worstLossError;   // dB, the largest |loss - nominal|
  double worstReflection;  // the largest |S11| or |S22|
  // max(worstLossError / lossTolerance, worstReflection / Γtarget), as a single pad's score.
  double score;
};
// `gains` is 10^(nominal / 20) for each setting; `scratch` holds the settings' two-ports.
BankScore scoreBank(std::span<const TwoPort> sections, std::span<const double> gains,
                    const ChoiceRule& rule, std::vector<TwoPort>& scratch);

// Whether `a` ranks before `b`, as one pad's combinations do.
bool bankRanksBefore(const BankScore& a, const BankScore& b);

// One way of building a section: a standard value for each of its choices, and what that
// gives between the bank's impedance.
struct SectionOption {
  std::vector<PartChoice> values;  // one a choice of the network
  TwoPort ports;
  bool nearest = false;  // each value the single part of the series nearest its exact value
};

// Every combination of the candidates of a section's exact values (mirror choices taking one
// value, as in a single pad), each measured; the one a single pad of that loss would take
// first. With one part a position, one of them is the nearest.
std::vector<SectionOption> sectionOptions(const Network& network, std::span<const double> exact,
                                          Series series, double impedance, double loss,
                                          const ChoiceRule& rule);

// The option of each section (an index into its options) that the bank ranks best, found by
// improving one section at a time until no change helps: once from every section's first
// option, once from the nearest ones where there are such, and the better of the two kept.
std::vector<std::size_t> chooseBank(std::span<const std::vector<SectionOption>> options,
                                    std::span<const double> sectionLosses, const ChoiceRule& rule);

}  // namespace pads
