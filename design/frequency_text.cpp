// SPDX-License-Identifier: MIT
#include "design/frequency_text.h"

#include <cmath>
#include <string>
#include <vector>

#include "design/quantity_format.h"
#include "pads/network.h"

namespace design {

namespace {

constexpr std::size_t kMostRows = 11;

std::string padLeft(const std::string& text, std::size_t width) {
  const std::size_t columns = displayWidth(text);
  return columns >= width ? text : std::string(width - columns, ' ') + text;
}

std::string decibels(double value) {
  return std::isinf(value) ? "∞" : formatFigure(value);
}

// "to 4.207 GHz", "over the whole sweep (to 6 GHz)", "not even at 1 MHz".
std::string reach(const std::optional<double>& to, bool throughSweep,
                  const pads::FrequencySweep& sweep) {
  if (throughSweep) return "over the whole sweep (to " + formatSiGiven(sweep.to, "Hz") + ")";
  if (to) return "to " + formatSi(*to, "Hz");
  return "not even at " + formatSiGiven(sweep.from, "Hz");
}

// "R4 62 Ω, R5 240 Ω, R6 62 Ω"
std::string valuesText(const std::vector<pads::ResistorFigures>& resistors, bool standard) {
  std::string text;
  for (const pads::ResistorFigures& r : resistors) {
    const double value = standard && r.standard ? *r.standard : r.exact;
    text += (text.empty() ? "" : ", ") + r.name + " ";
    if (value == 0) {
      text += "wire";
    } else if (std::isinf(value)) {
      text += "open";
    } else {
      text += standard ? formatSiGiven(value, "Ω") : formatSi(value, "Ω");
    }
  }
  return text;
}

// A sentence in lines of at most 80 columns, broken at spaces (the lines of a design's text
// break after commas, but a sentence of figures has few).
void writeSentence(std::ostream& out, const std::string& text) {
  constexpr std::size_t kWidth = 80;
  std::string line;
  std::size_t columns = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::size_t wordColumns = displayWidth(word);
    if (!line.empty() && columns + 1 + wordColumns > kWidth) {
      out << line << '\n';
      line.clear();
      columns = 0;
    }
    if (!line.empty()) {
      line += ' ';
      ++columns;
    }
    line += word;
    columns += wordColumns;
    start = end + 1;
  }
  if (!line.empty()) out << line << '\n';
}

}  // namespace

std::string bandwidthSentence(const pads::Bandwidth& b, const pads::FrequencySweep& sweep) {
  return "Loss within ±" + formatGiven(b.flatness) + " dB of DC " +
         reach(b.flatTo, b.flatThroughSweep, sweep) + "; return loss ≥ " +
         formatGiven(b.returnLossLimit) + " dB " +
         reach(b.matchedTo, b.matchedThroughSweep, sweep) + ".";
}

std::vector<std::size_t> shownPoints(std::size_t points) {
  std::vector<std::size_t> shown;
  if (points <= kMostRows) {
    for (std::size_t i = 0; i < points; ++i) shown.push_back(i);
    return shown;
  }
  for (std::size_t k = 0; k < kMostRows; ++k) {
    shown.push_back((k * (points - 1) + (kMostRows - 1) / 2) / (kMostRows - 1));
  }
  return shown;
}

void writeFrequencyText(std::ostream& out, const pads::PadDesign& d) {
  if (!d.response) return;
  const pads::DesignRequest& q = d.request;
  const pads::FrequencyResponse& r = *d.response;
  const pads::FrequencySweep& sweep = q.frequency->sweep;
  const std::optional<pads::Parasitics> parasitics = pads::partParasitics(q);
  std::string heading = "\nFrequency response, each part";
  if (q.package) {
    heading += " a " + std::string(q.package->name) + " " +
               std::string(pads::filmName(q.package->film)) + "-film chip";
  }
  if (parasitics) heading += " (" + parasiticsText(*parasitics) + ")";
  writeSentence(out, heading + ":");
  out << padLeft("Frequency", 12) << padLeft("Loss", 12) << padLeft("RL in", 12)
      << padLeft("RL out", 12) << '\n';
  for (const std::size_t i : shownPoints(r.points.size())) {
    const pads::ResponsePoint& p = r.points[i];
    out << padLeft(formatSi(p.frequency, "Hz"), 12) << padLeft(decibels(p.loss()) + " dB", 12)
        << padLeft(decibels(p.returnLossIn()) + " dB", 12)
        << padLeft(decibels(p.returnLossOut()) + " dB", 12) << '\n';
  }
  writeSentence(out, bandwidthSentence(r.bandwidth, sweep));
  if (d.twoSections) {
    const pads::TwoSections& two = *d.twoSections;
    const bool standard = q.series.has_value();
    std::string sentence = "Flatter as two sections of " + formatGiven(two.sectionLoss) +
                           " dB each (" + valuesText(two.first, standard);
    if (q.impedanceIn != q.impedanceOut) sentence += "; then " + valuesText(two.second, standard);
    sentence += "): " + bandwidthSentence(two.response.bandwidth, sweep);
    sentence[sentence.find(": Loss") + 2] = 'l';
    writeSentence(out, sentence);
  }
}

}  // namespace design
