// SPDX-License-Identifier: MIT
#include "pads/two_sections.h"

#include <limits>
#include <vector>

#include "pads/board.h"
#include "pads/formulas.h"

namespace pads {

namespace {

// How far up the loss stays flat, infinite over the whole sweep, 0 when not even at its start.
double flatReach(const Bandwidth& b) {
  if (b.flatThroughSweep) return std::numeric_limits<double>::infinity();
  return b.flatTo.value_or(0);
}

}  // namespace

std::optional<TwoSections> flatterAsTwoSections(const PadDesign& design,
                                                const FrequencyResponse& response,
                                                const Parasitics& parasitics,
                                                const FrequencyRequest& asked) {
  const DesignRequest& q = design.request;
  if (q.network == NetworkKind::MinimumLoss || q.network == NetworkKind::Splitter) return {};
  if (response.bandwidth.flatThroughSweep) return {};
  const double half = q.loss / 2;
  if (half < design.minimumLoss + kMinimumLossTolerance || half <= 0) return {};

  DesignRequest section = q;
  section.loss = half;
  section.power.reset();
  section.tolerancePercent.reset();
  section.choice.alternatives = 0;
  section.frequency.reset();
  DesignRequest second = section;
  second.impedanceIn = q.impedanceOut;
  const PadDesign first = designPad(section);
  const PadDesign last = designPad(second);
  TwoSections two{half, first.resistors, last.resistors, {}};
  std::vector<double> frequencies;
  frequencies.reserve(response.points.size());
  for (const ResponsePoint& p : response.points) frequencies.push_back(p.frequency);
  two.response = frequencyResponse(cascade(boardOf(first), boardOf(last)), parasitics, frequencies,
                                   asked.flatness, asked.returnLossLimit);
  const double once = flatReach(response.bandwidth);
  const double twice = flatReach(two.response.bandwidth);
  if (!(twice >= kFlatterEnough * once) || twice == 0) return {};
  return two;
}

}  // namespace pads
