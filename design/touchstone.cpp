// SPDX-License-Identifier: MIT
#include "design/touchstone.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "design/networks.h"
#include "design/quantity_format.h"
#include "pads/network.h"
#include "pads/series.h"

namespace design {

namespace {

// Touchstone files are ASCII: "ohm", and "u" for micro.
std::string ascii(std::string text) {
  constexpr std::string_view kMicroSign = "\xC2\xB5";
  constexpr std::string_view kOmega = "\xCE\xA9";
  for (const auto& [from, to] :
       {std::pair{kMicroSign, std::string_view("u")}, std::pair{kOmega, std::string_view("ohm")}}) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// 12 significant digits: "-1.23456789012e-01".
std::string twelveDigits(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.11e", value == 0 ? 0.0 : value);
  return buffer;
}

// An impedance of the option line or [Reference], as given: "50", "62.5".
std::string ohms(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.12g", value);
  return buffer;
}

std::string valueOf(const pads::PadDesign& d, const pads::ResistorFigures& r) {
  const double value = d.request.series && r.standard ? *r.standard : r.exact;
  if (value == 0) return r.name + " wire";
  if (std::isinf(value)) return r.name + " open";
  std::string text = r.name + " " + ascii(formatSiGiven(value, "ohm"));
  if (d.request.series && r.connection != pads::Connection::Single && r.parts.size() > 1) {
    text += " (" + std::to_string(r.parts.size()) +
            (r.connection == pads::Connection::Series ? " in series)" : " in parallel)");
  }
  return text;
}

void comments(std::ostream& out, const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  const pads::Parasitics parasitics = pads::partParasitics(q).value_or(pads::Parasitics{0, 0, 0});
  std::string heading = std::string(networkTitle(q.network));
  if (q.network != pads::NetworkKind::Splitter) heading += " pad";
  out << "! attenuator design: " << heading << ", " << ohms(q.impedanceIn) << " ohm to "
      << ohms(q.impedanceOut) << " ohm, loss " << formatGiven(q.loss) << " dB\n";
  std::string values = "! ";
  for (std::size_t i = 0; i < d.resistors.size(); ++i) {
    values += (i == 0 ? "" : ", ") + valueOf(d, d.resistors[i]);
  }
  out << values << (q.series ? " (" + std::string(pads::seriesName(*q.series)) + ")" : " (exact)")
      << '\n';
  out << "! each part";
  if (q.package) {
    out << " a " << q.package->name << ' ' << pads::filmName(q.package->film) << "-film chip";
  }
  out << ": " << parasiticsText(parasitics) << '\n';
  const int ports = d.response->points.empty() ? 2 : d.response->points.front().s.ports();
  out << "! port 1 the input";
  if (ports == 2) {
    out << ", port 2 the output\n";
  } else {
    out << ", ports 2 to " << ports << " the outputs\n";
  }
}

// One frequency: the matrix by rows (S11 S12 S13, S21 ...), each row on a line of its own and
// at most four pairs a line; a two-port in the order S11 S21 S12 S22, on one line.
void dataLines(std::ostream& out, const pads::ResponsePoint& p) {
  char frequency[32];
  std::snprintf(frequency, sizeof frequency, "%.12g", p.frequency);
  out << frequency;
  const auto pair = [&out](pads::Complex s) {
    out << ' ' << twelveDigits(s.re) << ' ' << twelveDigits(s.im);
  };
  const int ports = p.s.ports();
  if (ports == 2) {
    pair(p.s(0, 0));
    pair(p.s(1, 0));
    pair(p.s(0, 1));
    pair(p.s(1, 1));
    out << '\n';
    return;
  }
  for (int i = 0; i < ports; ++i) {
    if (i > 0) out << ' ';
    for (int j = 0; j < ports; ++j) {
      if (j > 0 && j % 4 == 0) out << "\n ";
      pair(p.s(i, j));
    }
    out << '\n';
  }
}

}  // namespace

std::string touchstoneExtension(const pads::PadDesign& design) {
  const int ports = design.response && !design.response->points.empty()
                        ? design.response->points.front().s.ports()
                        : 2;
  return "s" + std::to_string(ports) + "p";
}

void writeTouchstone(std::ostream& out, const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  const pads::FrequencyResponse& r = *d.response;
  const int ports = r.points.empty() ? 2 : r.points.front().s.ports();
  const bool oneImpedance = q.impedanceIn == q.impedanceOut;
  comments(out, d);
  if (oneImpedance) {
    out << "# Hz S RI R " << ohms(q.impedanceIn) << '\n';
    for (const pads::ResponsePoint& p : r.points) dataLines(out, p);
    return;
  }
  out << "[Version] 2.0\n";
  out << "# Hz S RI R " << ohms(q.impedanceIn) << '\n';
  out << "[Number of Ports] " << ports << '\n';
  if (ports == 2) out << "[Two-Port Data Order] 21_12\n";
  out << "[Number of Frequencies] " << r.points.size() << '\n';
  // Each port's impedance on the line after the keyword, as the format allows.
  out << "[Reference]\n" << ohms(q.impedanceIn);
  for (int i = 1; i < ports; ++i) out << ' ' << ohms(q.impedanceOut);
  out << '\n';
  out << "[Network Data]\n";
  for (const pads::ResponsePoint& p : r.points) dataLines(out, p);
  out << "[End]\n";
}

}  // namespace design
