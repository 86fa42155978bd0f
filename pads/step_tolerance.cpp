// SPDX-License-Identifier: MIT
#include "pads/step_tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "pads/portable_math.h"
#include "pads/step_choice.h"
#include "pads/wires.h"

namespace pads {

namespace {

// The network with every resistor a choice of its own, so that mirror resistors take parts
// of their own.
Network separateResistors(const Network& network) {
  Network separate = network;
  for (std::size_t i = 0; i < separate.resistors.size(); ++i) {
    separate.resistors[i].choice = static_cast<int>(i);
  }
  separate.choiceCount = static_cast<int>(separate.resistors.size());
  return separate;
}

int partCount(const Network& network, const std::vector<PartChoice>& values) {
  int count = 0;
  for (const Resistor& r : network.resistors) {
    if (isPart(values[r.choice].value)) count += values[r.choice].partCount();
  }
  return count;
}

// Each setting's extremes of S21 · 10^(nominal / 20), and the largest reflection of all.
class Extremes {
 public:
  explicit Extremes(std::span<const double> sectionLosses)
      : gains_(nominalLosses(sectionLosses)),
        least_(gains_.size(), 1.0),
        most_(gains_.size(), 1.0) {
    for (double& g : gains_) g = powerOfTen(g / 20);
  }

  void add(std::span<const TwoPort> sections) {
    everySetting(sections, settings_);
    for (std::size_t s = 0; s < settings_.size(); ++s) {
      const double ratio = settings_[s].s21 * gains_[s];
      least_[s] = std::min(least_[s], ratio);
      most_[s] = std::max(most_[s], ratio);
      reflection_ =
          std::max({reflection_, std::fabs(settings_[s].s11), std::fabs(settings_[s].s22)});
    }
  }

  void finish(StepTolerance& figures) const {
    figures.worstError.resize(gains_.size());
    figures.worstLossError = 0;
    for (std::size_t s = 0; s < gains_.size(); ++s) {
      figures.worstError[s] = std::max(-20 * decimalLog(least_[s]), 20 * decimalLog(most_[s]));
      figures.worstLossError = std::max(figures.worstLossError, figures.worstError[s]);
    }
    figures.worstReturnLoss = returnLossOf(reflection_);
  }

 private:
  std::vector<double> gains_;
  std::vector<double> least_;
  std::vector<double> most_;
  double reflection_ = 0;
  std::vector<TwoPort> settings_;
};

// The resistor values of a section with each part at factors[k], taken in the network's order.
void valuesWithFactors(const Network& network, const std::vector<PartChoice>& values,
                       std::span<const double> factors, std::vector<double>& out) {
  out.resize(network.resistors.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const PartChoice& v = values[network.resistors[i].choice];
    if (!isPart(v.value)) {
      out[i] = v.value;
      continue;
    }
    std::array<double, 2> f{1, 1};
    for (int p = 0; p < v.partCount(); ++p) f[p] = factors[k++];
    out[i] = valueWithFactors(v, f);
  }
}

}  // namespace

StepTolerance bankTolerance(const Network& network,
                            std::span<const std::vector<PartChoice>> sections,
                            std::span<const double> sectionLosses, double impedance, double percent,
                            int trials, std::uint64_t seed) {
  const Network separate = separateResistors(network);
  std::vector<int> parts;
  int total = 0;
  for (const std::vector<PartChoice>& values : sections) {
    parts.push_back(partCount(network, values));
    total += parts.back();
  }
  const double low = 1 - percent / 100;
  const double high = 1 + percent / 100;
  Extremes extremes(sectionLosses);
  StepTolerance figures{percent, total <= kMostBankCornerParts, 0, 0, 0, 0, {}};
  std::vector<TwoPort> ports(sections.size());
  std::vector<double> factors;
  std::vector<double> values;

  if (figures.everyCorner) {
    // Each section's corners measured once; a corner of the bank picks one of each.
    std::vector<std::vector<TwoPort>> corners(sections.size());
    for (std::size_t k = 0; k < sections.size(); ++k) {
      for (unsigned mask = 0; mask < (1u << parts[k]); ++mask) {
        factors.clear();
        for (int p = 0; p < parts[k]; ++p) factors.push_back((mask >> p) & 1u ? high : low);
        valuesWithFactors(network, sections[k], factors, values);
        corners[k].push_back(measureTwoPort(separate, values, impedance));
      }
    }
    figures.cases = std::int64_t{1} << total;
    for (std::int64_t corner = 0; corner < figures.cases; ++corner) {
      int bit = 0;
      for (std::size_t k = 0; k < sections.size(); ++k) {
        ports[k] = corners[k][(corner >> bit) & ((1 << parts[k]) - 1)];
        bit += parts[k];
      }
      extremes.add(ports);
    }
  } else {
    figures.seed = seed;
    figures.cases = trials;
    std::mt19937_64 random(seed);
    // Evenly in [0, 1) from the top 53 bits: the same draws on every machine, which a
    // library's distribution does not promise.
    const auto draw = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    for (int trial = 0; trial < trials; ++trial) {
      for (std::size_t k = 0; k < sections.size(); ++k) {
        factors.clear();
        for (int p = 0; p < parts[k]; ++p) factors.push_back(low + (high - low) * draw());
        valuesWithFactors(network, sections[k], factors, values);
        ports[k] = measureTwoPort(separate, values, impedance);
      }
      extremes.add(ports);
    }
  }
  extremes.finish(figures);
  return figures;
}

}  // namespace pads
