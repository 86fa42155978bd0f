// SPDX-License-Identifier: MIT
#include "design/spice_bench.h"

#include <cmath>
#include <string>
#include <vector>

#include "design/quantity_format.h"
#include "design/shortest_decimal.h"
#include "design/spice.h"
#include "pads/exact_double.h"
#include "pads/portable_math.h"

namespace design {

namespace {

// The shortest decimal that reads back as the same double; SPICE takes "1M" for milli, so no
// scale suffix.
std::string inFull(double value) {
  return shortestDecimal(value);
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// ngspice's own sweep of the points of `sweep`: a whole number of points a decade from FROM to
// TO, which are the tool's points when (POINTS - 1) / decades is whole.
std::string spLine(const pads::FrequencySweep& sweep) {
  if (sweep.points == 1 || sweep.from == sweep.to) {
    return "sp lin 1 " + inFull(sweep.from) + " " + inFull(sweep.from);
  }
  const double decades = pads::decimalLog(sweep.to / sweep.from);
  const long perDecade = std::max(1L, pads::roundedToInteger<long>((sweep.points - 1) / decades));
  return "sp dec " + std::to_string(perDecade) + " " + inFull(sweep.from) + " " + inFull(sweep.to);
}

}  // namespace

void writeSpiceBench(std::ostream& out, const pads::PadDesign& d) {
  const pads::DesignRequest& q = d.request;
  SpiceWriter writer(out);
  writer.begin();
  const Subcircuit pad = writer.addSubcircuit(d);
  const bool balanced = pad.ports.size() == 4 && pad.ports[1] == "inn";
  const std::size_t outputs = balanced ? 1 : pad.ports.size() - 2;
  const double power = q.power.value_or(1);
  // The source's open-circuit voltage: sqrt(4 P Zin) gives P into a matched load.
  const double source = std::sqrt(4 * power * q.impedanceIn);

  out << "\n* Test bench: port 1 a source of " << formatGiven(q.impedanceIn) << " ohm with "
      << formatGiven(power) << " W available (" << formatFigure(source)
      << " V open circuit) at the input;\n*     ";
  out << (outputs == 1 ? "port 2 a load" : "ports 2 to " + std::to_string(outputs + 1) + " loads")
      << " of " << formatGiven(q.impedanceOut) << " ohm at "
      << (outputs == 1 ? "the output" : "the outputs") << '\n';
  // The port nodes: p1 at the input, p2 ... at the outputs; a balanced output's other leg p2n.
  out << "X1 p1";
  if (balanced) {
    out << " 0 p2 p2n";
  } else {
    for (std::size_t i = 0; i < outputs; ++i) out << " p" << i + 2;
    out << " 0";
  }
  out << ' ' << pad.name << '\n';
  out << "VP1 p1 0 dc " << inFull(source) << " ac 1 portnum 1 z0 " << inFull(q.impedanceIn) << '\n';
  for (std::size_t i = 0; i < outputs; ++i) {
    const std::string node = "p" + std::to_string(i + 2);
    out << "VP" << i + 2 << ' ' << node << ' ' << (balanced ? node + "n" : "0")
        << " dc 0 ac 0 portnum " << i + 2 << " z0 " << inFull(q.impedanceOut) << '\n';
  }
  // ngspice's wrs2p writes a Touchstone file referred to this.
  out << ".csparam Rbase=" << inFull(q.impedanceIn) << '\n';
  out << ".control\nop\necho Dissipation of each part in W:\n";
  for (const std::string& part : pad.parts) out << "print @r.x1." << lowerCase(part) << "[p]\n";
  if (q.frequency) {
    out << spLine(q.frequency->sweep) << '\n';
    out << "print db(s_2_1) db(s_1_1) db(s_2_2)\n";
  }
  // Run as it is (ngspice -b) the deck ends with status 0 when all went well.
  out << "quit 0\n.endc\n";
  writer.finish();
}

}  // namespace design
