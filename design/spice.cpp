// SPDX-License-Identifier: MIT
#include "design/spice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "design/networks.h"
#include "design/quantity_format.h"
#include "design/shortest_decimal.h"
#include "pads/board.h"
#include "pads/network.h"
#include "pads/wires.h"

namespace design {

namespace {

using pads::NetworkKind;

// SPICE files are read by many tools, some of which know only ASCII: "ohm", and SPICE's own "u"
// for micro.
constexpr std::string_view kOhm = "ohm";
constexpr std::string_view kMicroSign = "\xC2\xB5";
// The largest ratio of two conductances that a netlist has without a note.
constexpr double kMostConductanceRatio = 1e15;

std::string ascii(std::string text) {
  for (std::size_t at = text.find(kMicroSign); at != std::string::npos;
       at = text.find(kMicroSign, at)) {
    text.replace(at, kMicroSign.size(), "u");
  }
  return text;
}

// A worked-out figure, "8.125 W", and a given or nominal value, "10 W".
std::string si(double value, std::string_view unit) {
  return ascii(formatSi(value, unit));
}
std::string siGiven(double value, std::string_view unit) {
  return ascii(formatSiGiven(value, unit));
}

// The shortest decimal that reads back as the same double, which SPICE reads as it is: no
// scale suffix, since SPICE takes "1M" for milli.
std::string inFull(double value) {
  return shortestDecimal(value);
}

std::string decibels(double value) {
  return formatFigure(value) + " dB";
}

std::string returnLoss(const pads::PortMatch& match) {
  return match.returnLoss ? formatFigure(*match.returnLoss) : "infinite";
}

// The value an element carries: the standard one with a series, the exact one without.
double elementValue(const pads::PadDesign& d, const pads::ResistorFigures& r) {
  return d.request.series && r.standard ? *r.standard : r.exact;
}

// "; 1 W derated, margin 2.2, film 63.6 deg C": a part in a package, as it is rated there.
std::string packageFigures(const pads::PartFigures& p) {
  std::string text = "; " + si(*p.deratedRating, "W") + " derated";
  if (p.margin) text += ", margin " + formatFigure(*p.margin);
  if (p.filmTemperature) text += ", film " + formatFigure(*p.filmTemperature) + " deg C";
  return text;
}

// The subcircuit's nodes: the network's nodes joined by wires into one, each named by the port
// it holds or, inside, "mid" (or "mid1", "mid2" … when there are more).
struct Nodes {
  std::vector<std::string> names;  // by the network's node
  std::vector<std::string> ports;  // in the order of the subcircuit's line
};

Nodes nodesOf(const pads::Network& network, const pads::PadDesign& d) {
  const auto count = static_cast<std::size_t>(network.nodeCount);
  std::vector<std::string> portName(count);
  Nodes nodes;
  const bool balanced = network.outputs.front().negative != network.input.negative;
  const auto port = [&](int node, std::string name) {
    portName[static_cast<std::size_t>(node)] = name;
    nodes.ports.push_back(std::move(name));
  };
  if (balanced) {
    port(network.input.positive, "inp");
    port(network.input.negative, "inn");
    port(network.outputs.front().positive, "outp");
    port(network.outputs.front().negative, "outn");
  } else {
    port(network.input.positive, "in");
    if (network.outputs.size() == 1) {
      port(network.outputs.front().positive, "out");
    } else {
      for (std::size_t i = 0; i < network.outputs.size(); ++i) {
        port(network.outputs[i].positive, "out" + std::to_string(i + 1));
      }
    }
    port(network.input.negative, "ref");
  }

  // One group a node, then the two ends of every wire in one group.
  pads::NodeGroups groups;
  const auto find = [&groups](std::size_t n) {
    return static_cast<std::size_t>(groups.rootOf(static_cast<int>(n)));
  };
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const pads::Resistor& r = network.resistors[i];
    if (!pads::isWire(elementValue(d, d.resistors[i]))) continue;
    const std::size_t a = find(static_cast<std::size_t>(r.nodeA));
    const std::size_t b = find(static_cast<std::size_t>(r.nodeB));
    if (a == b) continue;
    // Two ports stay two nodes: a wire between them becomes a 0 V source.
    if (!portName[a].empty() && !portName[b].empty()) continue;
    // The group keeps the node that names it: a port's, or the lower inner one.
    if (!portName[b].empty() || (portName[a].empty() && b < a)) {
      groups.merge(static_cast<int>(a), static_cast<int>(b));
    } else {
      groups.merge(static_cast<int>(b), static_cast<int>(a));
    }
  }

  std::vector<std::size_t> inner;
  for (std::size_t n = 0; n < count; ++n) {
    if (find(n) == n && portName[n].empty()) inner.push_back(n);
  }
  for (std::size_t k = 0; k < inner.size(); ++k) {
    portName[inner[k]] = inner.size() == 1 ? "mid" : "mid" + std::to_string(k + 1);
  }
  nodes.names.resize(count);
  for (std::size_t n = 0; n < count; ++n) nodes.names[n] = portName[find(n)];
  return nodes;
}

std::string heading(const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  std::string text = std::string(networkTitle(q.network));
  if (q.network != NetworkKind::Splitter) text += " pad";
  const auto [in, out] = formatSiApart(q.impedanceIn, q.impedanceOut, kOhm);
  const bool atMinimum =
      q.network == NetworkKind::MinimumLoss ||
      (q.impedanceIn != q.impedanceOut && std::abs(q.loss - d.minimumLoss) <= 1e-9);
  // A loss asked for as it was given; one worked out (the splitter's, a minimum) in figures.
  const bool asked = !atMinimum && q.network != NetworkKind::Splitter;
  text += ", " + ascii(in) + " to " + ascii(out) + ", loss " +
          (asked ? formatGiven(q.loss) + " dB" : decibels(q.loss));
  if (q.network == NetworkKind::Splitter) {
    text += " to each output";
  } else if (atMinimum) {
    text += " (the minimum)";
  } else if (q.impedanceIn != q.impedanceOut) {
    text += " (minimum " + decibels(d.minimumLoss) + ")";
  }
  if (q.power) text += ", " + siGiven(*q.power, "W") + " in";
  return text;
}

// "R5  exact 247.50000000000006 ohm, E24 240 ohm; 1.636 W, with E24 1.686 W; rating 5 W"; a
// wire or an open says so, and where its ends are.
std::string resistorComment(const pads::PadDesign& d, const pads::ResistorFigures& r,
                            const std::string& series, const std::string& nodeA,
                            const std::string& nodeB) {
  const double value = elementValue(d, r);
  if (pads::isOpen(value)) return r.name + "  no resistor (open), so no element";
  if (pads::isWire(value)) {
    if (nodeA == nodeB) {
      return r.name + "  exact 0 ohm: a wire, so no element; its two ends are the one node " +
             nodeA;
    }
    return r.name + "  exact 0 ohm: a wire between two ports, so a 0 V source";
  }
  std::string text = r.name + "  exact " + inFull(r.exact) + " ohm";
  if (d.request.series && r.standard) text += ", " + series + " " + inFull(*r.standard) + " ohm";
  const char* join = r.connection == pads::Connection::Series ? " in series" : " in parallel";
  if (r.equalParts > 0) {
    text += " = " + std::to_string(r.equalParts) + " x " + inFull(r.parts[0].value) + " ohm" + join;
  } else if (r.connection != pads::Connection::Single && r.parts.size() == 2) {
    text += " = " + inFull(r.parts[0].value) +
            (r.connection == pads::Connection::Series ? " + " : " || ") + inFull(r.parts[1].value) +
            " ohm";
  }
  if (r.powerExact) {
    text += "; " + si(*r.powerExact, "W");
    if (r.powerStandard) text += ", with " + series + " " + si(*r.powerStandard, "W");
    if (!d.request.package) {
      text += "; rating " + (r.rating ? siGiven(*r.rating, "W") : std::string("over 1 kW"));
    }
  }
  if (r.parts.size() == 1 && r.parts[0].deratedRating) text += packageFigures(r.parts[0]);
  if (r.powerOutputOpen && r.powerOutputShorted) {
    text += "; output open " + si(*r.powerOutputOpen, "W") + ", shorted " +
            si(*r.powerOutputShorted, "W");
  }
  if (nodeA == nodeB) text += "; shorted by wires, so no element";
  return text;
}

// Each part of a pair or of equal parts is an element of its own, named after its resistor:
// R5_1, R5_2 and so on.
bool hasParts(const pads::ResistorFigures& r) {
  return r.connection != pads::Connection::Single && r.parts.size() >= 2;
}
std::string partName(const pads::ResistorFigures& r, std::size_t part) {
  return r.name + "_" + std::to_string(part + 1);
}

// "  R5_2  7.5 ohm; 49.59 mW; rating 100 mW", or in a package "  R4_1  560 ohm; 454.5 mW;
// 1 W derated, margin 2.2, film 63.6 deg C"
std::string partComment(const pads::ResistorFigures& r, std::size_t part) {
  const pads::PartFigures& p = r.parts[part];
  std::string text = "  " + partName(r, part) + "  " + inFull(p.value) + " ohm";
  if (p.powerStandard) text += "; " + si(*p.powerStandard, "W");
  if (p.deratedRating) {
    text += packageFigures(p);
  } else if (p.powerStandard) {
    text += "; rating " + (p.rating ? siGiven(*p.rating, "W") : std::string("over 1 kW"));
  }
  return text;
}

// The inner node between parts k and k + 1 of a resistor in series: "r5_mid" for a pair,
// "r4_mid1", "r4_mid2" … for more.
std::string seriesNode(const pads::ResistorFigures& r, std::size_t k) {
  std::string middle = r.name + "_mid";
  if (r.parts.size() > 2) middle += std::to_string(k + 1);
  for (char& c : middle) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return middle;
}

// The element lines of one resistor between the nodes a and b: one element, or its parts in
// series through nodes of their own or in parallel.
std::string elementLines(const pads::PadDesign& d, const pads::ResistorFigures& r,
                         const std::string& a, const std::string& b) {
  const double value = elementValue(d, r);
  if (pads::isWire(value)) return "V" + r.name + " " + a + " " + b + " 0\n";
  if (!hasParts(r)) return r.name + " " + a + " " + b + " " + inFull(value) + "\n";
  std::string lines;
  const std::size_t count = r.parts.size();
  for (std::size_t k = 0; k < count; ++k) {
    const bool series = r.connection == pads::Connection::Series;
    const std::string from = series && k > 0 ? seriesNode(r, k - 1) : a;
    const std::string to = series && k + 1 < count ? seriesNode(r, k) : b;
    lines += partName(r, k) + " " + from + " " + to + " " + inFull(r.parts[k].value) + "\n";
  }
  return lines;
}

// "Each part a 0603 thick-film chip: 400 pH in series, 50 fF across, 50 fF from each pad to
// ref"
std::string parasiticsComment(const pads::DesignRequest& q, const pads::Parasitics& p,
                              const Nodes& nodes) {
  std::string text = "Each part";
  if (q.package) {
    text += " a " + std::string(q.package->name) + " " +
            std::string(pads::filmName(q.package->film)) + "-film chip";
  }
  const bool balanced = nodes.ports.size() == 4 && nodes.ports[1] == "inn";
  return text + ": " + parasiticsText(p) + " to " + (balanced ? "the plane under the pad" : "ref");
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The elements of a pad built of parts with parasitics, one line each: every part's
// resistance in series with its inductance through a node of its own ("r5_l"), its
// capacitance across both, and a capacitance from each of its pads to the ground; parts in
// series meet at junctions of their own ("r5_j1"). A balanced pad's ground is the plane under
// it ("plane"), which no port touches; 1 Tohm to the input's return gives it the path to DC
// that SPICE needs, and at 1 MHz it carries a millionth of what the pads do.
std::string parasiticElements(const pads::PadDesign& d, const pads::Network& network,
                              const Nodes& nodes, const pads::Parasitics& parasitics) {
  const pads::Board board = pads::boardOf(d);
  std::vector<int> partsOf(network.resistors.size(), 0);
  for (const pads::BoardPart& p : board.parts) ++partsOf[static_cast<std::size_t>(p.position)];
  std::vector<std::string> names(static_cast<std::size_t>(board.nodeCount));
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n < nodes.names.size()) names[n] = nodes.names[n];
  }
  if (board.groundFloats()) names[static_cast<std::size_t>(board.ground)] = "plane";
  for (const pads::BoardPart& p : board.parts) {
    // A junction of parts in series is the node at a part's second end past the network's.
    const auto junction = static_cast<std::size_t>(p.nodeB);
    if (junction >= nodes.names.size() && names[junction].empty()) {
      names[junction] =
          lowerCase(network.resistors[static_cast<std::size_t>(p.position)].name) + "_mid" +
          (partsOf[static_cast<std::size_t>(p.position)] > 2 ? std::to_string(p.part + 1)
                                                             : std::string());
    }
  }
  const std::string& ground = names[static_cast<std::size_t>(board.ground)];

  std::string lines;
  const auto line = [&lines](const std::string& name, const std::string& a, const std::string& b,
                             const std::string& value) {
    lines += name + " " + a + " " + b + " " + value + "\n";
  };
  // An inductance or a capacitance in 15 significant figures: 1.6 nH is 1.6e-09, not the
  // 1.6000000000000003e-09 of its double, a part in 10^16 that no datasheet gives.
  const auto parasitic = [](double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return std::string(buffer);
  };
  for (const pads::Wire& w : board.wires) {
    const std::string& a = names[static_cast<std::size_t>(w.nodeA)];
    const std::string& b = names[static_cast<std::size_t>(w.nodeB)];
    if (a != b)
      lines += "V" + network.resistors[static_cast<std::size_t>(w.position)].name + " " + a + " " +
               b + " 0\n";
  }
  for (const pads::BoardPart& p : board.parts) {
    const std::string& a = names[static_cast<std::size_t>(p.nodeA)];
    const std::string& b = names[static_cast<std::size_t>(p.nodeB)];
    if (a == b) continue;
    std::string part = network.resistors[static_cast<std::size_t>(p.position)].name;
    if (partsOf[static_cast<std::size_t>(p.position)] > 1) part += "_" + std::to_string(p.part + 1);
    const std::string suffix = part.substr(1);
    const std::string inner = lowerCase(part) + "_l";
    line(part, a, inner, inFull(p.resistance));
    line("L" + suffix, inner, b, parasitic(parasitics.seriesInductance));
    if (parasitics.parallelCapacitance > 0) {
      line("C" + suffix, a, b, parasitic(parasitics.parallelCapacitance));
    }
    if (parasitics.padCapacitance > 0) {
      if (a != ground) line("CPA" + suffix, a, ground, parasitic(parasitics.padCapacitance));
      if (b != ground) line("CPB" + suffix, b, ground, parasitic(parasitics.padCapacitance));
    }
  }
  if (board.groundFloats() && parasitics.padCapacitance > 0) {
    line("RPLANE", "plane", names[static_cast<std::size_t>(network.input.negative)], "1e12");
  }
  return lines;
}

// "R4 61.12, R5 247.5, R6 61.12 ohm: loss 20 dB, return loss 86.62/86.62 dB"
std::string alternativeComment(const pads::PadDesign& d, const pads::Alternative& a) {
  std::string text;
  for (std::size_t i = 0; i < d.resistors.size() && i < a.values.size(); ++i) {
    text += (i == 0 ? "" : ", ") + d.resistors[i].name + " " +
            (pads::isOpen(a.values[i]) ? std::string("open") : inFull(a.values[i]));
  }
  return text + " ohm: loss " + decibels(a.figures.loss) + ", return loss " +
         returnLoss(a.figures.in) + "/" + returnLoss(a.figures.out) + " dB";
}

// A card of `head` and its words within 80 columns, going on in lines of their own that
// start with "+": the ports of a splitter of many ways.
std::string cardLines(const std::string& head, const std::vector<std::string>& words) {
  constexpr std::size_t kWidth = 80;
  std::string text = head;
  std::size_t lineStart = 0;
  for (const std::string& word : words) {
    if (text.size() - lineStart + 1 + word.size() > kWidth) {
      text += '\n';
      lineStart = text.size();
      text += "+";
    }
    text += " " + word;
  }
  return text + '\n';
}

std::string leastReturnLoss(const std::optional<double>& returnLoss) {
  return returnLoss ? formatFigure(*returnLoss) : "infinite";
}

}  // namespace

std::string subcircuitName(const pads::PadDesign& design) {
  std::string name = "PAD_";
  for (const char c : networkName(design.request.network)) {
    name += c == '-' ? '_' : static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  char loss[32];
  std::snprintf(loss, sizeof loss, "%.6g", design.request.loss);
  name += '_';
  // A subcircuit's name is letters, digits and underscores: 3.5 dB is "3P5".
  for (const char* c = loss; *c != '\0'; ++c) {
    if (*c == '.') {
      name += 'P';
    } else if (*c == '-') {
      name += 'M';
    } else if (*c == 'e') {
      name += 'E';
    } else if (*c != '+') {
      name += *c;
    }
  }
  return name + "DB";
}

void SpiceWriter::begin() {
  comment("Resistive attenuators from attenuator design: one subcircuit a pad, in ohms");
}

Subcircuit SpiceWriter::addSubcircuit(const pads::PadDesign& d) {
  std::string name = subcircuitName(d);
  if (name == lastName_) {
    name += "_" + std::to_string(++sameName_);
  } else {
    lastName_ = name;
    sameName_ = 1;
  }
  const pads::DesignRequest& q = d.request;
  const pads::Network network = pads::makeNetwork(q.network, q.impedanceIn, q.impedanceOut, q.ways);
  const Nodes nodes = nodesOf(network, d);
  const std::string series = q.series ? std::string(pads::seriesName(*q.series)) : "";

  out_ << '\n';
  comment(heading(d));
  std::string ports;
  for (const std::string& p : nodes.ports) ports += " " + p;
  comment((q.series ? "Elements with " + series + " values"
                    : std::string("Elements with the exact values")) +
          "; ports" + ports);
  const std::optional<pads::Parasitics> parasitics = pads::partParasitics(q);
  if (parasitics) comment(parasiticsComment(q, *parasitics, nodes));
  std::string elements;
  // The least and the largest resistance of the elements and the ports' impedances, which any
  // bench puts around them.
  double least = std::min(q.impedanceIn, q.impedanceOut);
  double largest = std::max(q.impedanceIn, q.impedanceOut);
  for (std::size_t i = 0; i < network.resistors.size(); ++i) {
    const pads::Resistor& r = network.resistors[i];
    const pads::ResistorFigures& figures = d.resistors[i];
    const std::string& a = nodes.names[static_cast<std::size_t>(r.nodeA)];
    const std::string& b = nodes.names[static_cast<std::size_t>(r.nodeB)];
    comment(resistorComment(d, figures, series, a, b));
    const double value = elementValue(d, figures);
    if (pads::isOpen(value) || a == b) continue;
    if (hasParts(figures)) {
      for (std::size_t part = 0; part < figures.parts.size(); ++part) {
        comment(partComment(figures, part));
      }
    }
    if (figures.overloadedOutputOpen || figures.overloadedOutputShorted) {
      comment("  Warning: " + figures.name + " is overloaded with the output " +
              (figures.overloadedOutputOpen
                   ? (figures.overloadedOutputShorted ? "open or shorted" : "open")
                   : "shorted"));
    }
    if (!parasitics) elements += elementLines(d, figures, a, b);
    if (!pads::isWire(value)) {
      least = std::min(least, value);
      largest = std::max(largest, value);
    }
  }
  if (parasitics) elements = parasiticElements(d, network, nodes, *parasitics);
  if (d.withStandard) {
    const pads::MatchFigures& m = *d.withStandard;
    comment("With " + series + ": loss " + decibels(m.loss) + ", return loss " + returnLoss(m.in) +
            "/" + returnLoss(m.out) + " dB, VSWR " + formatFigure(m.in.vswr) + "/" +
            formatFigure(m.out.vswr) + " (in/out)");
  }
  if (d.tolerance) {
    const pads::ToleranceFigures& t = *d.tolerance;
    comment("With " + formatGiven(t.percent) + " % parts: loss " + formatFigure(t.lossMin) +
            " to " + formatFigure(t.lossMax) + " dB, return loss at least " +
            leastReturnLoss(t.returnLossInMin) + "/" + leastReturnLoss(t.returnLossOutMin) + " dB");
  }
  for (std::size_t i = 0; i < d.alternatives.size(); ++i) {
    comment("Next " + std::to_string(i + 1) + ": " + alternativeComment(d, d.alternatives[i]));
  }
  // Past some 1e15 between conductances a simulator's pivots lose the smaller ones in the
  // rounding of the larger: ngspice finds such a circuit singular near 1e18.
  if (largest / least > kMostConductanceRatio) {
    comment("Note: the conductances of these elements and ports differ by " +
            formatFigure(largest / least) +
            " times, past 1e15: a simulator may find the circuit singular");
  }
  out_ << cardLines(".subckt " + name, nodes.ports) << elements << ".ends " << name << '\n';

  Subcircuit written{name, nodes.ports, {}};
  // A resistor's element is a line that starts with R, but the plane's path to DC.
  std::string_view rest = elements;
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    const std::string_view element = line.substr(0, line.find(' '));
    if (!element.empty() && element.front() == 'R' && element != "RPLANE") {
      written.parts.emplace_back(element);
    }
  }
  return written;
}

// SPICE's cards were 80 columns, and many tools still show a netlist so: a longer comment goes
// on in lines of its own after a semicolon, a comma or else a space.
void SpiceWriter::comment(std::string_view text) {
  constexpr std::size_t kWidth = 80;
  std::string_view prefix = "* ";
  while (prefix.size() + text.size() > kWidth) {
    const std::size_t room = kWidth - prefix.size();
    std::size_t cut = std::string_view::npos;
    for (const std::string_view mark : {"; ", ", ", " "}) {
      const std::size_t at = text.rfind(mark, room - (mark.size() - 1));
      if (at != std::string_view::npos && at > 0) {
        cut = at + mark.size() - 1;
        break;
      }
    }
    if (cut == std::string_view::npos) break;
    out_ << prefix << text.substr(0, cut) << '\n';
    text.remove_prefix(cut + 1);
    prefix = "*     ";
  }
  out_ << prefix << text << '\n';
}

void SpiceWriter::finish() {
  out_ << "\n.end\n";
}

}  // namespace design
