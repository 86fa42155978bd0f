// SPDX-License-Identifier: MIT
#include "pads/step_frequency.h"

#include <cmath>
#include <limits>
#include <vector>

#include "pads/board.h"
#include "pads/complex_number.h"
#include "pads/pad_design.h"

namespace pads {

namespace {

// A two-port's scattering parameters in complex numbers, both ports referred to one
// impedance; reciprocal, so S12 is S21.
struct ComplexTwoPort {
  Complex s11;
  Complex s21;
  Complex s22;
};

ComplexTwoPort cascadeOf(const ComplexTwoPort& a, const ComplexTwoPort& b) {
  const Complex bounce = Complex{1, 0} / (Complex{1, 0} - a.s22 * b.s11);
  return {a.s11 + a.s21 * a.s21 * b.s11 * bounce, a.s21 * b.s21 * bounce,
          b.s22 + b.s21 * b.s21 * a.s22 * bounce};
}

// The section as a single pad of its own, for its board.
PadDesign sectionAsPad(const StepDesign& d, const StepSection& s) {
  PadDesign pad{};
  pad.request.network = d.request.network;
  pad.request.impedanceIn = d.request.impedance;
  pad.request.impedanceOut = d.request.impedance;
  pad.request.loss = s.loss;
  pad.request.series = d.request.series;
  pad.resistors = s.resistors;
  return pad;
}

int highestBit(std::size_t setting) {
  int bit = 0;
  while (setting >> (bit + 1)) ++bit;
  return bit;
}

}  // namespace

StepFrequencyFigures bankFrequencyFigures(const StepDesign& d, const Parasitics& parasitics,
                                          const FrequencySweep& sweep) {
  std::vector<Board> boards;
  for (const StepSection& s : d.sections) boards.push_back(boardOf(sectionAsPad(d, s)));
  const std::size_t count = std::size_t{1} << boards.size();
  std::vector<ComplexTwoPort> sections(boards.size());
  std::vector<ComplexTwoPort> settings(count);
  std::vector<double> atDc(count);
  StepFrequencyFigures figures;
  figures.sweep = sweep;
  figures.worstReturnLoss = std::numeric_limits<double>::infinity();

  // The frequency 0 first, for each setting's loss at DC; then the sweep.
  std::vector<double> frequencies{0};
  for (const double f : sweepFrequencies(sweep)) frequencies.push_back(f);
  for (std::size_t at = 0; at < frequencies.size(); ++at) {
    const double f = frequencies[at];
    for (std::size_t k = 0; k < boards.size(); ++k) {
      const SMatrix s = sParameters(boards[k], parasitics, f);
      sections[k] = {s(0, 0), s(1, 0), s(1, 1)};
    }
    settings[0] = {{0, 0}, {1, 0}, {0, 0}};
    for (std::size_t s = 0; s < count; ++s) {
      if (s > 0) {
        const int last = highestBit(s);
        settings[s] = cascadeOf(settings[s ^ (std::size_t{1} << last)], sections[last]);
      }
      const double loss = decibelsBelow(settings[s].s21);
      if (at == 0) {
        atDc[s] = loss;
        continue;
      }
      const double flatness = std::fabs(loss - atDc[s]);
      if (flatness > figures.worstFlatness) {
        figures.worstFlatness = flatness;
        figures.worstFlatnessSetting = static_cast<std::uint32_t>(s);
        figures.worstFlatnessFrequency = f;
      }
      const double returnLoss =
          std::min(decibelsBelow(settings[s].s11), decibelsBelow(settings[s].s22));
      if (returnLoss < figures.worstReturnLoss) {
        figures.worstReturnLoss = returnLoss;
        figures.worstReturnLossSetting = static_cast<std::uint32_t>(s);
        figures.worstReturnLossFrequency = f;
      }
    }
  }
  return figures;
}

}  // namespace pads
