// SPDX-License-Identifier: MIT
#include "design/data.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "design/json_layout.h"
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

void writeDesignObject(JsonLayout& json, const pads::PadDesign& d) {
  json.beginObject();
  json.field("network", pads::networkKey(d.request.network));
  json.field("impedanceIn", d.request.impedanceIn);
  json.field("impedanceOut", d.request.impedanceOut);
  json.field("loss", d.request.loss);
  json.field("minimumLoss", d.minimumLoss);
  json.field("powerIn", d.request.power);
  writeSeries(json, d.request);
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
  json.endObject();
}

// The shortest text that reads back as the same double; empty for none.
std::string field(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return std::string(buffer, result.ptr);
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
          "withStandard.returnLossOut,withStandard.vswrIn,withStandard.vswrOut\n";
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
  for (const pads::ResistorFigures& r : d.resistors) {
    out_ << pads::networkKey(d.request.network) << ',' << field(d.request.impedanceIn) << ','
         << field(d.request.impedanceOut) << ',' << field(d.request.loss) << ','
         << field(d.minimumLoss) << ',' << field(d.request.power) << ',' << series << ',' << r.name
         << ',' << field(r.exact) << ',' << field(r.standard) << ',' << field(r.powerExact) << ','
         << field(r.powerStandard) << ',' << field(r.rating) << ',' << field(loss) << ','
         << field(returnLossIn) << ',' << field(returnLossOut) << ',' << field(vswrIn) << ','
         << field(vswrOut) << '\n';
  }
}

}  // namespace design
