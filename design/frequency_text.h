// SPDX-License-Identifier: MIT
#pragma once
// A design's frequency response for people: a short table of the loss and both return losses
// at about ten of the swept frequencies, the usable bandwidth in a sentence, and the pad as two
// sections where that is flatter.

#include <ostream>
#include <string>
#include <vector>

#include "pads/pad_design.h"

namespace design {

// "Loss within ±0.5 dB of DC to 4.207 GHz; return loss ≥ 20 dB to 6.891 GHz."
std::string bandwidthSentence(const pads::Bandwidth& bandwidth, const pads::FrequencySweep& sweep);

// The rows' indices into the sweep: every point of a short sweep, else eleven spread evenly
// from the first to the last.
std::vector<std::size_t> shownPoints(std::size_t points);

// Nothing for a design without a response.
void writeFrequencyText(std::ostream& out, const pads::PadDesign& design);

}  // namespace design
