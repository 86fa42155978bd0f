// SPDX-License-Identifier: MIT
#include "design/step_spice.h"

#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

#include "design/networks.h"
#include "design/quantity_format.h"
#include "design/shortest_decimal.h"
#include "design/step_text.h"

namespace design {

namespace {

constexpr std::string_view kClosedSwitch = "1e-6";  // ohms, a closed switch of an .alter block
constexpr std::string_view kOpenSwitch = "1e12";    // ohms, an open one

// The shortest decimal that reads back as the same double: no scale suffix, since SPICE
// takes "1M" for milli.
std::string inFull(double value) {
  return shortestDecimal(value);
}

// SPICE files are read by tools that know only ASCII.
std::string ascii(std::string text) {
  const std::string_view micro = "\xC2\xB5";
  for (std::size_t at = text.find(micro); at != std::string::npos; at = text.find(micro, at)) {
    text.replace(at, micro.size(), "u");
  }
  const std::string_view ohm = "\xCE\xA9";
  for (std::size_t at = text.find(ohm); at != std::string::npos; at = text.find(ohm, at)) {
    text.replace(at, ohm.size(), "ohm");
  }
  return text;
}

// A loss as built, in six figures: "0.500028 dB".
std::string builtDecibels(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g dB", value);
  return buffer;
}

// The nodes of a section's resistor in its subcircuit.
std::string nodeName(const pads::Network& network, int node) {
  if (node == network.input.positive) return "in";
  if (node == network.outputs.front().positive) return "out";
  if (node == network.input.negative) return "ref";
  return "mid";
}

void writeSection(std::ostream& out, const pads::StepDesign& d, std::size_t k,
                  const pads::Network& network) {
  const pads::StepSection& s = d.sections[k];
  const std::string name = "SECTION" + std::to_string(k + 1);
  out << "* Section " << k + 1 << ": " << formatGiven(s.loss) << " dB, as built "
      << builtDecibels(s.ports.loss()) << "\n";
  out << ".subckt " << name << " in out ref\n";
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const pads::Resistor& r = network.resistors[i];
    const pads::ResistorFigures& f = s.resistors[i];
    const std::string a = nodeName(network, r.nodeA);
    const std::string b = nodeName(network, r.nodeB);
    const double value = f.standard.value_or(f.exact);
    out << "* " << f.name << "  exact " << inFull(f.exact) << " ohm";
    if (f.standard) out << ", standard " << inFull(*f.standard) << " ohm";
    out << "\n";
    if (f.connection == pads::Connection::Single || f.parts.size() != 2) {
      out << f.name << ' ' << a << ' ' << b << ' ' << inFull(value) << "\n";
    } else if (f.connection == pads::Connection::Parallel) {
      out << f.name << "_1 " << a << ' ' << b << ' ' << inFull(f.parts[0].value) << "\n";
      out << f.name << "_2 " << a << ' ' << b << ' ' << inFull(f.parts[1].value) << "\n";
    } else {
      std::string middle = f.name + "_mid";
      for (char& c : middle) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      out << f.name << "_1 " << a << ' ' << middle << ' ' << inFull(f.parts[0].value) << "\n";
      out << f.name << "_2 " << middle << ' ' << b << ' ' << inFull(f.parts[1].value) << "\n";
    }
  }
  out << ".ends " << name << "\n";
}

// The node between sections k and k + 1 (0-based k): in before the first, out after the last.
std::string between(std::size_t k, std::size_t sections) {
  if (k == 0) return "in";
  if (k == sections) return "out";
  return "n" + std::to_string(k);
}

// The three switches of section k: into it, out of it, and past it.
struct Switches {
  std::string into, outOf, past;
};
Switches switchesOf(std::size_t k) {
  const std::string n = std::to_string(k + 1);
  return {"RS" + n + "A", "RS" + n + "B", "RS" + n + "T"};
}

// The switch parameters of one setting, for the .alter form: swK for the two switches into and
// out of section K, byK for the one past it.
void writeSwitchParameters(std::ostream& out, std::uint32_t setting, std::size_t sections) {
  for (std::size_t k = 0; k < sections; ++k) {
    const bool in = (setting >> k) & 1u;
    const std::string n = std::to_string(k + 1);
    out << ".param sw" << n << '=' << (in ? kClosedSwitch : kOpenSwitch) << " by" << n << '='
        << (in ? kOpenSwitch : kClosedSwitch) << "\n";
  }
}

std::string settingLine(const pads::StepDesign& d, std::uint32_t setting) {
  const pads::StepSetting& s = d.settings[setting];
  return "setting " + std::to_string(setting) + " (" + sectionPattern(setting, d.sections.size()) +
         "): nominal " + formatGiven(s.nominal) + " dB" + ", loss " + builtDecibels(s.loss);
}

}  // namespace

void writeStepSpice(std::ostream& out, const pads::StepDesign& d,
                    std::optional<std::uint32_t> setting) {
  const pads::StepRequest& q = d.request;
  const std::size_t n = d.sections.size();
  const pads::Network network = pads::makeNetwork(q.network, q.impedance, q.impedance);
  const double total = std::accumulate(q.sections.begin(), q.sections.end(), 0.0);
  out << "* Step attenuator, " << n << ' ' << networkTitle(q.network) << " sections between "
      << ascii(formatSiGiven(q.impedance, "\xCE\xA9")) << ", 0 to " << formatGiven(total) << " dB"
      << "\n";
  out << "* Ports: in out ref (ref is the return: join it to the bench's ground). A setting's\n"
         "* bit k switches in section k + 1.\n";
  for (std::size_t k = 0; k < n; ++k) writeSection(out, d, k, network);

  if (setting) {
    out << "* The bank at " << settingLine(d, *setting) << ";\n"
        << "* a closed switch is a 0 V source, an open one no element\n";
    out << ".subckt STEP_BANK in out ref\n";
    for (std::size_t k = 0; k < n; ++k) {
      const Switches s = switchesOf(k);
      const std::string k1 = std::to_string(k + 1);
      if ((*setting >> k) & 1u) {
        out << 'V' << s.into.substr(1) << ' ' << between(k, n) << " a" << k1 << " 0\n";
        out << 'V' << s.outOf.substr(1) << " b" << k1 << ' ' << between(k + 1, n) << " 0\n";
        out << "* " << s.past << " open\n";
      } else {
        out << "* " << s.into << " and " << s.outOf << " open\n";
        out << 'V' << s.past.substr(1) << ' ' << between(k, n) << ' ' << between(k + 1, n)
            << " 0\n";
      }
      out << 'X' << k1 << " a" << k1 << " b" << k1 << " ref SECTION" << k1 << "\n";
    }
    out << ".ends STEP_BANK\n.end\n";
    return;
  }
  out << "* The bank at " << settingLine(d, 0) << ", then every other setting as an .alter\n"
      << "* block; a switch is a resistor, " << kClosedSwitch << " ohm closed and " << kOpenSwitch
      << " ohm open\n";
  writeSwitchParameters(out, 0, n);
  out << ".subckt STEP_BANK in out ref\n";
  for (std::size_t k = 0; k < n; ++k) {
    const Switches s = switchesOf(k);
    const std::string k1 = std::to_string(k + 1);
    out << s.into << ' ' << between(k, n) << " a" << k1 << " {sw" << k1 << "}\n";
    out << 'X' << k1 << " a" << k1 << " b" << k1 << " ref SECTION" << k1 << "\n";
    out << s.outOf << " b" << k1 << ' ' << between(k + 1, n) << " {sw" << k1 << "}\n";
    out << s.past << ' ' << between(k, n) << ' ' << between(k + 1, n) << " {by" << k1 << "}\n";
  }
  out << ".ends STEP_BANK\n";
  for (std::uint32_t s = 1; s < d.settings.size(); ++s) {
    out << ".alter\n* " << settingLine(d, s) << "\n";
    writeSwitchParameters(out, s, n);
  }
  out << ".end\n";
}

}  // namespace design
