// SPDX-License-Identifier: MIT
// A step attenuator at radio frequencies: its settings cascaded from the sections' scattering
// matrices, held to the nodal solve of each setting's whole board.

#include "pads/step_frequency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pads/board.h"
#include "pads/pad_design.h"

namespace {

pads::Board sectionBoard(const pads::StepDesign& d, const pads::StepSection& s) {
  pads::PadDesign pad{};
  pad.request.network = d.request.network;
  pad.request.impedanceIn = d.request.impedance;
  pad.request.impedanceOut = d.request.impedance;
  pad.request.loss = s.loss;
  pad.request.series = d.request.series;
  pad.resistors = s.resistors;
  return pads::boardOf(pad);
}

// Three E24 PI sections in thick-film 0603 chips from 1 MHz to 6 GHz: every setting's board
// built whole (the sections switched in joined one after the other) and solved at each
// frequency gives the same worst flatness and return loss as the cascade of the sections.
TEST(StepFrequency, CascadeOfSectionsIsTheWholeBoard) {
  pads::StepRequest request;
  request.sections = {1, 10, 20};
  request.series = pads::Series::E24;
  const pads::StepDesign d = pads::designStepBank(request);
  const pads::Package* chip = pads::findPackage("0603", pads::Film::Thick);
  ASSERT_NE(chip, nullptr);
  const pads::FrequencySweep sweep{1e6, 6e9, 41};
  const pads::StepFrequencyFigures f = pads::bankFrequencyFigures(d, chip->parasitics, sweep);

  double flatness = 0;
  double returnLoss = 1e300;
  for (unsigned s = 1; s < 8; ++s) {
    std::vector<pads::Board> in;
    for (std::size_t k = 0; k < 3; ++k) {
      if ((s >> k) & 1u) in.push_back(sectionBoard(d, d.sections[k]));
    }
    pads::Board whole = in.front();
    for (std::size_t i = 1; i < in.size(); ++i) whole = pads::cascade(whole, in[i]);
    const double atDc = pads::decibelsBelow(pads::sParameters(whole, chip->parasitics, 0)(1, 0));
    for (const double hz : pads::sweepFrequencies(sweep)) {
      const pads::SMatrix m = pads::sParameters(whole, chip->parasitics, hz);
      flatness = std::max(flatness, std::fabs(pads::decibelsBelow(m(1, 0)) - atDc));
      returnLoss =
          std::min({returnLoss, pads::decibelsBelow(m(0, 0)), pads::decibelsBelow(m(1, 1))});
    }
  }
  EXPECT_NEAR(f.worstFlatness, flatness, 1e-9);
  EXPECT_NEAR(f.worstReturnLoss, returnLoss, 1e-7);
  // At 6 GHz a 0603 bank is far from flat, and its worst setting switches in the 20 dB section.
  EXPECT_GT(f.worstFlatness, 0.1);
  EXPECT_TRUE(f.worstFlatnessSetting & 4u);

  // Without parasitics every frequency is DC.
  const pads::StepFrequencyFigures ideal = pads::bankFrequencyFigures(d, {0, 0, 0}, sweep);
  EXPECT_LT(ideal.worstFlatness, 1e-12);
  EXPECT_NEAR(ideal.worstReturnLoss, d.worstReturnLoss, 1e-9);
}

}  // namespace
