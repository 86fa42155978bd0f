// SPDX-License-Identifier: MIT
#include "design/data.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "design/fields.h"
#include "design/json_layout.h"
#include "design/shortest_decimal.h"
#include "pads/network.h"

namespace design {

namespace {

// A figure as JSON: null, a number or a string.
void writeValue(JsonLayout& json, const FieldValue& value) {
  if (const double* number = std::get_if<double>(&value)) {
    json.number(*number);
  } else if (const std::string_view* word = std::get_if<std::string_view>(&value)) {
    json.string(*word);
  } else {
    json.null();
  }
}

template <class Of>
void writeFields(JsonLayout& json, std::span<const Field<Of>> fields, const Of& of) {
  for (const Field<Of>& field : fields) {
    json.key(field.name);
    writeValue(json, field.value(of));
  }
}

// The object of `key`, or null without it.
template <class Of>
void writeObject(JsonLayout& json, std::string_view key, std::span<const Field<Of>> fields,
                 const std::optional<Of>& of) {
  json.key(key);
  if (!of) {
    json.null();
    return;
  }
  json.beginObject();
  writeFields(json, fields, *of);
  json.endObject();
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

}  // namespace

void writePackage(JsonLayout& json, const std::optional<pads::Package>& package, double ambient) {
  json.key("package");
  if (!package) {
    json.null();
    return;
  }
  const pads::Package& p = *package;
  json.beginObject();
  json.field("name", p.name);
  json.field("film", pads::filmName(p.film));
  json.field("ambient", ambient);
  json.field("ratedPower", p.ratedPower);
  json.field("deratedPower", pads::deratedPower(p, ambient));
  json.field("zeroPowerTemperature", p.zeroPowerTemperature);
  json.field("thermalResistance", p.thermalResistance);
  json.endObject();
}

void writeResistorFigures(JsonLayout& json, const pads::ResistorFigures& r) {
  writeFields(json, resistorFields(), r);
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
}

namespace {

void writeDesignObject(JsonLayout& json, const pads::PadDesign& d) {
  json.beginObject();
  writeFields(json, designFields(), d);
  json.key("ways");
  if (d.request.network == pads::NetworkKind::Splitter) {
    json.number(d.request.ways);
  } else {
    json.null();
  }
  writePackage(json, d.request.package, d.request.ambient);
  json.key("resistors");
  json.beginArray();
  for (const pads::ResistorFigures& r : d.resistors) {
    json.beginObject();
    writeResistorFigures(json, r);
    json.field("powerOutputOpen", r.powerOutputOpen);
    json.field("powerOutputShorted", r.powerOutputShorted);
    json.field("overloadedOutputOpen", r.overloadedOutputOpen);
    json.field("overloadedOutputShorted", r.overloadedOutputShorted);
    json.endObject();
  }
  json.endArray();
  writeObject(json, "withStandard", matchFields(), d.withStandard);
  writeAlternatives(json, d);
  writeObject(json, "tolerance", toleranceFields(), d.tolerance);
  json.field("isolation", d.isolation);
  writeFrequencyResponse(json, d);
  json.endObject();
}

// The shortest text that reads back as the same double; empty for none.
std::string field(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "";
  return shortestDecimal(*value);
}

// A figure as a CSV field: the shortest text of a number, a word as it is, empty for none.
std::string csvField(const FieldValue& value) {
  if (const double* number = std::get_if<double>(&value)) return field(std::optional(*number));
  if (const std::string_view* word = std::get_if<std::string_view>(&value)) {
    return std::string(*word);
  }
  return "";
}

// The fields of `of`, each followed by a comma; as many empty ones without it.
template <class Of>
std::string csvFields(std::span<const Field<Of>> fields, const Of* of) {
  std::string row;
  for (const Field<Of>& each : fields) {
    if (of) row += csvField(each.value(*of));
    row += ',';
  }
  return row;
}

// The header's names of `fields`, each followed by a comma, after `prefix`.
template <class Of>
std::string csvNames(std::span<const Field<Of>> fields, std::string_view prefix = {}) {
  std::string names;
  for (const Field<Of>& each : fields) {
    names += prefix;
    names += each.name;
    names += ',';
  }
  return names;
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
  out_ << csvNames(designFields()) << csvNames(resistorFields())
       << csvNames(matchFields(), "withStandard.") << "connection,part1,part2,"
       << csvNames(toleranceFields(), "tolerance.")
       << "ways,isolation,package,film,ambient,partCount,partPower,deratedRating,margin,"
          "filmTemperature,powerOutputOpen,powerOutputShorted,overloadedOutputOpen,"
          "overloadedOutputShorted\n";
}

void CsvWriter::add(const pads::PadDesign& d) {
  const std::string design = csvFields(designFields(), &d);
  const std::string withStandard =
      csvFields(matchFields(), d.withStandard ? &*d.withStandard : nullptr);
  const std::string tolerance = csvFields(toleranceFields(), d.tolerance ? &*d.tolerance : nullptr);
  const pads::DesignRequest& q = d.request;
  const std::string splitter = q.network == pads::NetworkKind::Splitter
                                   ? std::to_string(q.ways) + ',' + field(d.isolation)
                                   : std::string(",");
  const std::string packageFields = q.package ? std::string(q.package->name) + ',' +
                                                    std::string(pads::filmName(q.package->film)) +
                                                    ',' + field(q.ambient)
                                              : std::string(",,");
  for (const pads::ResistorFigures& r : d.resistors) {
    out_ << design << csvFields(resistorFields(), &r) << withStandard
         << connectionName(r.connection) << ','
         << field(r.parts.size() > 0 ? std::optional(r.parts[0].value) : std::nullopt) << ','
         << field(r.parts.size() > 1 ? std::optional(r.parts[1].value) : std::nullopt) << ','
         << tolerance << splitter << ',' << packageFields << ',' << r.parts.size() << ','
         << packageFigures(r) << '\n';
  }
}

}  // namespace design
