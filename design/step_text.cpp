// SPDX-License-Identifier: MIT
#include "design/step_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

#include "design/networks.h"
#include "design/quantity_format.h"
#include "design/text.h"
#include "pads/exact_double.h"
#include "pads/portable_math.h"

namespace design {

namespace {

constexpr std::string_view kInfinity = "\xE2\x88\x9E";
constexpr std::size_t kWorstShown = 10;

std::string padLeft(std::string_view text, std::size_t width) {
  const std::size_t w = displayWidth(text);
  return std::string(w < width ? width - w : 1, ' ') + std::string(text);
}
std::string padRight(std::string_view text, std::size_t width) {
  const std::size_t w = displayWidth(text);
  return std::string(text) + std::string(w < width ? width - w : 1, ' ');
}

std::string decibels(double value) {
  return formatFigure(value) + " dB";
}
// A loss to the ten-thousandth of a dB, where four figures would hide the error: "48.9969 dB".
std::string fineDecibels(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f dB", value);
  return buffer;
}
// A loss asked for or nominal, as given: "18.5 dB".
std::string givenDecibels(double value) {
  return formatGiven(value) + " dB";
}
std::string signedDecibels(double value) {
  return (value >= 0 ? "+" : "") + decibels(value);
}
std::string returnLoss(double value) {
  return std::isinf(value) ? std::string(kInfinity) : formatFigure(value);
}

// `value` rounded up to two significant figures: 0.01234 is 0.013.
double roundedUp(double value) {
  if (!(value > 0)) return 0;
  const double unit = pads::powerOfTen(std::floor(pads::decimalLog(value)) - 1);
  const double scaled = value / unit;
  // A value already of two figures stays as it is, not one unit up for its last bit.
  const double whole = pads::roundHalfEven(scaled);
  return (std::fabs(scaled - whole) < 1e-9 ? whole : std::ceil(scaled)) * unit;
}

std::string heading(const pads::StepDesign& d) {
  const pads::StepRequest& q = d.request;
  const double total = std::accumulate(q.sections.begin(), q.sections.end(), 0.0);
  return "Step attenuator, " + std::to_string(q.sections.size()) + " " +
         std::string(networkTitle(q.network)) +
         (q.sections.size() == 1 ? " section" : " sections") + " between " +
         formatSiGiven(q.impedance, "\xCE\xA9") + ", 0 to " + givenDecibels(total) + " in " +
         std::to_string(d.settings.size()) + " settings";
}

std::string partsLine(const pads::StepDesign& d) {
  const pads::StepRequest& q = d.request;
  std::string line = q.series
                         ? std::string(pads::seriesName(*q.series)) +
                               (q.choice.partsPerPosition == 2 ? ", one or two parts a position"
                                                               : ", one part a position")
                         : std::string("exact values");
  if (q.power) line += "; " + formatSiGiven(*q.power, "W") + " into the first section";
  return line;
}

void writeSections(std::ostream& out, const pads::StepDesign& d) {
  out << "Sections, in the signal's order (each switched out is a through line):\n";
  out << "  #  Loss        Built           RL in     RL out\n";
  for (std::size_t k = 0; k < d.sections.size(); ++k) {
    const pads::StepSection& s = d.sections[k];
    out << padLeft(std::to_string(k + 1), 3) << "  " << padRight(givenDecibels(s.loss), 12)
        << padRight(fineDecibels(s.ports.loss()), 16)
        << padRight(returnLoss(pads::returnLossOf(s.ports.s11)), 10)
        << returnLoss(pads::returnLossOf(s.ports.s22)) << '\n';
  }
}

// In a package: the least margin of the resistor's parts and its hottest film, "2.41×  61 °C";
// "-" for a part that dissipates nothing.
std::string packageCells(const pads::ResistorFigures& r) {
  std::optional<double> margin;
  std::optional<double> film;
  for (const pads::PartFigures& p : r.parts) {
    if (p.margin) margin = std::min(margin.value_or(*p.margin), *p.margin);
    if (p.filmTemperature) film = std::max(film.value_or(*p.filmTemperature), *p.filmTemperature);
  }
  std::string text = margin ? formatFigure(*margin) + "\xC3\x97" : std::string("-");
  text = padRight(text, 8);
  if (film)
    text += formatFigure(*film) +
            " \xC2\xB0"
            "C";
  return text;
}

void writeResistors(std::ostream& out, const pads::StepDesign& d) {
  const pads::StepRequest& q = d.request;
  const bool pairs = q.series && q.choice.partsPerPosition == 2;
  out << "\nResistors" << (q.power ? ", each section at the full power:\n" : ":\n");
  std::string head = "  #  Name  " + padRight("Exact", 12);
  if (q.series) head += padRight(pads::seriesName(*q.series), 12);
  if (pairs) head += padRight("Parts", 22);
  if (q.power) {
    head += padRight("Power", 12) + (q.package ? "Margin  Film" : ratingHeading(q.derate));
  }
  while (!head.empty() && head.back() == ' ') head.pop_back();
  out << head << '\n';
  for (std::size_t k = 0; k < d.sections.size(); ++k) {
    for (const pads::ResistorFigures& r : d.sections[k].resistors) {
      std::string row = padLeft(std::to_string(k + 1), 3) + "  " + padRight(r.name, 6) +
                        padRight(resistanceText(r.exact), 12);
      if (r.standard) {
        // One part is a value of the series; a pair's combined value is worked out.
        row += padRight(r.connection == pads::Connection::Single ? partValueText(*r.standard)
                                                                 : resistanceText(*r.standard),
                        12);
      }
      if (pairs) row += padRight(partsText(r), 22);
      if (q.power) {
        const double watts = r.powerStandard.value_or(r.powerExact.value_or(0));
        row += padRight(formatSi(watts, "W"), 12) + (q.package ? packageCells(r) : ratingCell(r));
      }
      while (!row.empty() && row.back() == ' ') row.pop_back();
      out << row << '\n';
    }
  }
}

void writeSettings(std::ostream& out, const pads::StepDesign& d, bool all) {
  std::vector<std::size_t> order(d.settings.size());
  std::iota(order.begin(), order.end(), 0);
  if (!all && order.size() > kWorstShown) {
    // The worst by loss error first; of equal errors the lower setting.
    const std::size_t shown = std::min(kWorstShown, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown),
                      order.end(), [&d](std::size_t a, std::size_t b) {
                        const double ea = std::fabs(d.settings[a].error());
                        const double eb = std::fabs(d.settings[b].error());
                        return ea > eb || (ea == eb && a < b);
                      });
    order.resize(shown);
    out << "\nThe " << shown << " worst settings of " << d.settings.size() << ", by loss error:\n";
  } else {
    out << "\nEvery setting:\n";
  }
  const std::size_t n = d.sections.size();
  out << "  Setting  " << padRight("In", std::max<std::size_t>(n, 2) + 2)
      << "Nominal     Loss          Error          RL in/out\n";
  for (const std::size_t i : order) {
    const pads::StepSetting& s = d.settings[i];
    out << padLeft(std::to_string(s.setting), 9) << "  "
        << padRight(sectionPattern(s.setting, n), std::max<std::size_t>(n, 2) + 2)
        << padRight(givenDecibels(s.nominal), 12) << padRight(fineDecibels(s.loss), 14)
        << padRight(signedDecibels(s.error()), 15) << returnLoss(s.returnLossIn) << '/'
        << returnLoss(s.returnLossOut) << '\n';
  }
}

// The resistor of the largest dissipation: "R4 of section 1".
std::string hottest(const pads::StepDesign& d) {
  for (std::size_t k = 0; k < d.sections.size(); ++k) {
    for (const pads::ResistorFigures& r : d.sections[k].resistors) {
      if (std::max(r.powerExact.value_or(0), r.powerStandard.value_or(0)) ==
          *d.largestDissipation) {
        return r.name + " of section " + std::to_string(k + 1);
      }
    }
  }
  return "";
}

void writeSummary(std::ostream& out, const pads::StepDesign& d) {
  const auto line = [&out](std::string_view label, const std::string& text) {
    out << "  " << padRight(label, 21) << text << '\n';
  };
  out << "\nOver all " << d.settings.size() << " settings:\n";
  line("worst loss error", decibels(d.worstLossError) + ", setting " +
                               std::to_string(d.worstLossErrorSetting) + " (" +
                               givenDecibels(d.settings[d.worstLossErrorSetting].nominal) + ")");
  line("RMS loss error", decibels(d.rmsLossError));
  line("worst return loss",
       returnLoss(d.worstReturnLoss) + " dB, setting " + std::to_string(d.worstReturnLossSetting));
  line("from all-through",
       decibels(d.worstRelativeError) + " worst, each loss less that of setting 0");
  if (d.tolerance) {
    const pads::StepTolerance& t = *d.tolerance;
    const std::string parts = formatGiven(t.percent) + " % parts";
    line("with " + parts, "worst loss error " + decibels(t.worstLossError) +
                              ", worst return loss " + returnLoss(t.worstReturnLoss) + " dB");
    line("", t.everyCorner ? "over all " + std::to_string(t.cases) + " corners of the parts"
                           : "a Monte Carlo of " + std::to_string(t.cases) + " trials, seed " +
                                 std::to_string(t.seed));
    line("accuracy", accuracyText(d.accuracy) + " with " + parts);
  } else {
    line("accuracy", accuracyText(d.accuracy));
  }
  if (d.request.package && d.request.power) {
    const pads::Package& chip = *d.request.package;
    line("in " + std::string(chip.name) + " chips",
         std::string(pads::filmName(chip.film)) + " film, " +
             formatSi(pads::deratedPower(chip, d.request.ambient), "W") + " each at " +
             formatGiven(d.request.ambient) +
             " \xC2\xB0"
             "C:");
    line("", "every margin at least " + formatGiven(d.request.derate) + "\xC3\x97");
  }
  if (d.frequency) {
    const pads::StepFrequencyFigures& f = *d.frequency;
    const std::string range =
        formatSiGiven(f.sweep.from, "Hz") + " to " + formatSiGiven(f.sweep.to, "Hz");
    line("from " + range, "worst flatness " + decibels(f.worstFlatness) + ", setting " +
                              std::to_string(f.worstFlatnessSetting) + " at " +
                              formatSi(f.worstFlatnessFrequency, "Hz"));
    line("", "worst return loss " + returnLoss(f.worstReturnLoss) + " dB, setting " +
                 std::to_string(f.worstReturnLossSetting) + " at " +
                 formatSi(f.worstReturnLossFrequency, "Hz"));
  }
  if (d.largestDissipation) {
    line("largest dissipation",
         formatSi(*d.largestDissipation, "W") + " in " + hottest(d) + ", in any order:");
    line("", "the full power in each section, those before it through");
  }
}

}  // namespace

std::string accuracyText(const pads::StatedAccuracy& stated) {
  const double a = roundedUp(stated.offset);
  const double b = roundedUp(stated.percent);
  // Rounded up to two figures, the statement is a nominal one: "0.011 dB", not "0.01100 dB".
  if (b == 0) return "\xC2\xB1" + givenDecibels(a);
  const std::string percent = formatGiven(b) + " % of the setting";
  if (a == 0) return "\xC2\xB1" + percent;
  return "\xC2\xB1(" + givenDecibels(a) + " + " + percent + ")";
}

std::string sectionPattern(std::uint32_t setting, std::size_t sections) {
  std::string pattern;
  for (std::size_t k = 0; k < sections; ++k) pattern += (setting >> k) & 1u ? '1' : '.';
  return pattern;
}

void writeStepText(std::ostream& out, const pads::StepDesign& d, bool allSettings) {
  out << heading(d) << '\n' << partsLine(d) << "\n\n";
  writeSections(out, d);
  writeResistors(out, d);
  writeSettings(out, d, allSettings);
  writeSummary(out, d);
}

}  // namespace design
