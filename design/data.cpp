// SPDX-License-Identifier: MIT
#include "design/data.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "design/json_layout.h"
#include "design/networks.h"
#include "pads/network.h"

namespace design {

namespace {

void writeSeries(JsonLayout& json, const pads::DesignRequest& request) {
  json.key("series");
  if (request.series) {
    json.string(pads::seriesName(*request.series));
  } else {
    json.null();
  }
}

std::string_view connectionName(pads::Connection connection) {
  switch (connection) {
    case pads::Connection::Single:
      return "single";
    case pads::Connection::Series:
      return "series";
    case pads::Connection::Parallel:
      return "parallel";
  }
  return "";
}

// The runners-up: each resistor's value by name, and what they give.
void writeAlternatives(JsonLayout& json, const pads::PadDesign& d) {
  json.key("alternatives");
  json.beginArray();
  for (const pads::Alternative& a : d.alternatives) {
    json.beginObject();
    json.key("values");
    json.beginObject();
    for (std::size_t i = 0; i < a.values.size(); ++i) json.field(d.resistors[i].name, a.values[i]);
    json.endObject();
    json.field("loss", a.figures.loss);
    json.field("returnLossIn", a.figures.in.returnLoss);
    json.field("returnLossOut", a.figures.out.returnLoss);
    json.endObject();
  }
  json.endArray();
}

void writeTolerance(JsonLayout& json, const pads::PadDesign& d) {
  json.key("tolerance");
  if (!d.tolerance) {
    json.null();
    return;
  }
  json.beginObject();
  json.field("percent", d.tolerance->percent);
  json.field("lossMin", d.tolerance->lossMin);
  json.field("lossMax", d.tolerance->lossMax);
  json.field("returnLossInMin", d.tolerance->returnLossInMin);
  json.field("returnLossOutMin", d.tolerance->returnLossOutMin);
  json.endObject();
}

// The chips the pad is built of and their rating at the ambient; null without a package.
void writePackage(JsonLayout& json, const pads::DesignRequest& q) {
  json.key("package");
  if (!q.package) {
    json.null();
    return;
  }
  const pads::Package& p = *q.package;
  json.beginObject();
  json.field("name", p.name);
  json.field("film", pads::filmName(p.film));
  json.field("ambient", q.ambient);
  json.field("ratedPower", p.ratedPower);
  json.field("deratedPower", pads::deratedPower(p, q.ambient));
  json.field("zeroPowerTemperature", p.zeroPowerTemperature);
  json.field("thermalResistance", p.thermalResistance);
  json.endObject();
}

void writeComplex(JsonLayout& json, std::string_view name, pads::Complex s) {
  json.key(name);
  json.beginArray();
  json.number(s.re);
  json.number(s.im);
  json.endArray();
}

// A limit's frequency in Hz, null where it holds over the whole sweep or not even at its
// first frequency.
void writeBandwidth(JsonLayout& json, const pads::Bandwidth& b) {
  json.beginObject();
  json.field("flatness", b.flatness);
  json.field("returnLossLimit", b.returnLossLimit);
  json.field("flatTo", b.flatTo);
  json.field("flatThroughSweep", b.flatThroughSweep);
  json.field("matchedTo", b.matchedTo);
  json.field("matchedThroughSweep", b.matchedThroughSweep);
  json.endObject();
}

void writeValues(JsonLayout& json, const std::vector<pads::ResistorFigures>& resistors,
                 bool standard) {
  json.beginObject();
  for (const pads::ResistorFigures& r : resistors) {
    json.field(r.name, standard && r.standard ? *r.standard : r.exact);
  }
  json.endObject();
}

void writeFrequencyResponse(JsonLayout& json, const pads::PadDesign& d) {
  json.key("frequencyResponse");
  if (!d.response) {
    json.null();
    json.key("bandwidth");
    json.null();
    json.key("twoSections");
    json.null();
    return;
  }
  json.beginArray();
  for (const pads::ResponsePoint& p : d.response->points) {
    json.beginObject();
    json.field("frequency", p.frequency);
    writeComplex(json, "s11", p.s(0, 0));
    writeComplex(json, "s21", p.s(1, 0));
    writeComplex(json, "s12", p.s(0, 1));
    writeComplex(json, "s22", p.s(1, 1));
    json.field("loss", p.loss());
    json.field("returnLossIn", p.returnLossIn());
    json.field("returnLossOut", p.returnLossOut());
    json.endObject();
  }
  json.endArray();
  json.key("bandwidth");
  writeBandwidth(json, d.response->bandwidth);
  json.key("twoSections");
  if (!d.twoSections) {
    json.null();
    return;
  }
  const bool standard = d.request.series.has_value();
  json.beginObject();
  json.field("sectionLoss", d.twoSections->sectionLoss);
  json.key("first");
  writeValues(json, d.twoSections->first, standard);
  json.key("second");
  writeValues(json, d.twoSections->second, standard);
  json.key("bandwidth");
  writeBandwidth(json, d.twoSections->response.bandwidth);
  json.endObject();
}

void writeDesignObject(JsonLayout& json, const pads::PadDesign& d) {
  json.beginObject();
  json.field("network", networkName(d.request.network));
  json.field("impedanceIn", d.request.impedanceIn);
  json.field("impedanceOut", d.request.impedanceOut);
  json.field("loss", d.request.loss);
  json.field("minimumLoss", d.minimumLoss);
  json.field("powerIn", d.request.power);
  writeSeries(json, d.request);
  json.key("ways");
  if (d.request.network == pads::NetworkKind::Splitter) {
    json.number(d.request.ways);
  } else {
    json.null();
  }
  writePackage(json, d.request);
  json.key("resistors");
  json.beginArray();
  for (const pads::ResistorFigures& r : d.resistors) {
    json.beginObject();
    json.field("name", r.name);
    json.field("exact", r.exact);
    json.field("standard", r.standard);
    json.field("powerExact", r.powerExact);
    json.field("powerStandard", r.powerStandard);
    json.field("rating", r.rating);
    json.field("connection", connectionName(r.connection));
    json.key("parts");
    json.beginArray();
    for (const pads::PartFigures& part : r.parts) {
      json.beginObject();
      json.field("value", part.value);
      json.field("powerStandard", part.powerStandard);
      json.field("rating", part.rating);
      json.field("deratedRating", part.deratedRating);
      json.field("margin", part.margin);
      json.field("filmTemperature", part.filmTemperature);
      json.endObject();
    }
    json.endArray();
    json.field("powerOutputOpen", r.powerOutputOpen);
    json.field("powerOutputShorted", r.powerOutputShorted);
    json.field("overloadedOutputOpen", r.overloadedOutputOpen);
    json.field("overloadedOutputShorted", r.overloadedOutputShorted);
    json.endObject();
  }
  json.endArray();
  json.key("withStandard");
  if (d.withStandard) {
    json.beginObject();
    json.field("loss", d.withStandard->loss);
    json.field("returnLossIn", d.withStandard->in.returnLoss);
    json.field("returnLossOut", d.withStandard->out.returnLoss);
    json.field("vswrIn", d.withStandard->in.vswr);
    json.field("vswrOut", d.withStandard->out.vswr);
    json.endObject();
  } else {
    json.null();
  }
  writeAlternatives(json, d);
  writeTolerance(json, d);
  json.field("isolation", d.isolation);
  writeFrequencyResponse(json, d);
  json.endObject();
}

// The shortest text that reads back as the same double; empty for none.
std::string field(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return std::string(buffer, result.ptr);
}

// A resistor's first part in its package, each of its parts alike but for a pair's shares,
// and the resistor with the output open and shorted: empty fields without a package.
std::string packageFigures(const pads::ResistorFigures& r) {
  const pads::PartFigures& p = r.parts.front();
  // None (not a number, an empty field) where the part dissipates nothing.
  const double partPower =
      p.margin && p.deratedRating ? *p.deratedRating / *p.margin : std::nan("");
  const bool rated = r.powerOutputOpen.has_value();
  return field(partPower) + ',' + field(p.deratedRating) + ',' + field(p.margin) + ',' +
         field(p.filmTemperature) + ',' + field(r.powerOutputOpen) + ',' +
         field(r.powerOutputShorted) + ',' +
         (rated ? (r.overloadedOutputOpen ? "true" : "false") : "") + ',' +
         (rated ? (r.overloadedOutputShorted ? "true" : "false") : "");
}

}  // namespace

JsonWriter::JsonWriter(std::ostream& out, bool asArray) : out_(out), json_(out), asArray_(asArray) {
  if (asArray_) json_.beginArray();
}

void JsonWriter::add(const pads::PadDesign& design) {
  writeDesignObject(json_, design);
  if (!asArray_) out_ << '\n';
}

void JsonWriter::finish() {
  if (!asArray_) return;
  json_.endArray();
  out_ << '\n';
}

CsvWriter::CsvWriter(std::ostream& out) : out_(out) {
  out_ << "network,impedanceIn,impedanceOut,loss,minimumLoss,powerIn,series,name,exact,standard,"
          "powerExact,powerStandard,rating,withStandard.loss,withStandard.returnLossIn,"
          "withStandard.returnLossOut,withStandard.vswrIn,withStandard.vswrOut,connection,part1,"
          "part2,"
          "tolerance.percent,tolerance.lossMin,tolerance.lossMax,tolerance.returnLossInMin,"
          "tolerance.returnLossOutMin,ways,isolation,package,film,ambient,partCount,partPower,"
          "deratedRating,margin,filmTemperature,powerOutputOpen,powerOutputShorted,"
          "overloadedOutputOpen,overloadedOutputShorted\n";
}

void CsvWriter::add(const pads::PadDesign& d) {
  const std::string series =
      d.request.series ? std::string(pads::seriesName(*d.request.series)) : "";
  std::optional<double> loss, returnLossIn, returnLossOut, vswrIn, vswrOut;
  if (d.withStandard) {
    loss = d.withStandard->loss;
    returnLossIn = d.withStandard->in.returnLoss;
    returnLossOut = d.withStandard->out.returnLoss;
    vswrIn = d.withStandard->in.vswr;
    vswrOut = d.withStandard->out.vswr;
  }
  std::string tolerance = ",,,,";
  if (d.tolerance) {
    const pads::ToleranceFigures& t = *d.tolerance;
    tolerance = field(t.percent) + ',' + field(t.lossMin) + ',' + field(t.lossMax) + ',' +
                field(t.returnLossInMin) + ',' + field(t.returnLossOutMin);
  }
  const pads::DesignRequest& q = d.request;
  const std::string splitter = q.network == pads::NetworkKind::Splitter
                                   ? std::to_string(q.ways) + ',' + field(d.isolation)
                                   : std::string(",");
  const std::string packageFields = q.package ? std::string(q.package->name) + ',' +
                                                    std::string(pads::filmName(q.package->film)) +
                                                    ',' + field(q.ambient)
                                              : std::string(",,");
  for (const pads::ResistorFigures& r : d.resistors) {
    out_ << networkName(d.request.network) << ',' << field(d.request.impedanceIn) << ','
         << field(d.request.impedanceOut) << ',' << field(d.request.loss) << ','
         << field(d.minimumLoss) << ',' << field(d.request.power) << ',' << series << ',' << r.name
         << ',' << field(r.exact) << ',' << field(r.standard) << ',' << field(r.powerExact) << ','
         << field(r.powerStandard) << ',' << field(r.rating) << ',' << field(loss) << ','
         << field(returnLossIn) << ',' << field(returnLossOut) << ',' << field(vswrIn) << ','
         << field(vswrOut) << ',' << connectionName(r.connection) << ','
         << field(r.parts.size() > 0 ? std::optional(r.parts[0].value) : std::nullopt) << ','
         << field(r.parts.size() > 1 ? std::optional(r.parts[1].value) : std::nullopt) << ','
         << tolerance << ',' << splitter << ',' << packageFields << ',' << r.parts.size() << ','
         << packageFigures(r) << '\n';
  }
}

}  // namespace design
