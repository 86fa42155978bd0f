// SPDX-License-Identifier: MIT
#include "design/step_data.h"

#include <cmath>
#include <optional>
#include <string>

#include "design/data.h"
#include "design/json_layout.h"
#include "design/networks.h"
#include "design/shortest_decimal.h"
#include "design/step_text.h"

namespace design {

namespace {

void writeResistors(JsonLayout& json, const pads::StepSection& s) {
  json.key("resistors");
  json.beginArray();
  for (const pads::ResistorFigures& r : s.resistors) {
    json.beginObject();
    writeResistorFigures(json, r);
    json.endObject();
  }
  json.endArray();
}

void writeTolerance(JsonLayout& json, const pads::StepDesign& d) {
  json.key("tolerance");
  if (!d.tolerance) {
    json.null();
    return;
  }
  const pads::StepTolerance& t = *d.tolerance;
  json.beginObject();
  json.field("percent", t.percent);
  json.field("method", t.everyCorner ? "corners" : "monte-carlo");
  json.key("cases");
  json.integer(t.cases);
  json.key("seed");
  if (t.everyCorner) {
    json.null();
  } else {
    json.integer(static_cast<long long>(t.seed));
  }
  json.field("worstLossError", t.worstLossError);
  json.field("worstReturnLoss", t.worstReturnLoss);
  json.endObject();
}

void writeFrequency(JsonLayout& json, const pads::StepDesign& d) {
  json.key("frequency");
  if (!d.frequency) {
    json.null();
    return;
  }
  const pads::StepFrequencyFigures& f = *d.frequency;
  json.beginObject();
  json.field("from", f.sweep.from);
  json.field("to", f.sweep.to);
  json.key("points");
  json.integer(f.sweep.points);
  json.field("worstFlatness", f.worstFlatness);
  json.key("worstFlatnessSetting");
  json.integer(f.worstFlatnessSetting);
  json.field("worstFlatnessFrequency", f.worstFlatnessFrequency);
  json.field("worstReturnLoss", f.worstReturnLoss);
  json.key("worstReturnLossSetting");
  json.integer(f.worstReturnLossSetting);
  json.field("worstReturnLossFrequency", f.worstReturnLossFrequency);
  json.endObject();
}

// The shortest text that reads back as the same double; empty for none or infinity.
std::string field(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "";
  return shortestDecimal(*value);
}

}  // namespace

void writeStepJson(std::ostream& out, const pads::StepDesign& d) {
  const pads::StepRequest& q = d.request;
  JsonLayout json(out);
  json.beginObject();
  json.field("kind", "step");
  json.field("network", networkName(q.network));
  json.field("impedance", q.impedance);
  json.key("series");
  if (q.series) {
    json.string(pads::seriesName(*q.series));
  } else {
    json.null();
  }
  json.key("partsPerPosition");
  json.integer(q.choice.partsPerPosition);
  json.field("powerIn", q.power);
  json.field("derate", q.derate);
  writePackage(json, q.package, q.ambient);
  json.key("sections");
  json.beginArray();
  for (const pads::StepSection& s : d.sections) {
    json.beginObject();
    json.field("loss", s.loss);
    json.field("lossBuilt", s.ports.loss());
    json.field("returnLossIn", pads::returnLossOf(s.ports.s11));
    json.field("returnLossOut", pads::returnLossOf(s.ports.s22));
    writeResistors(json, s);
    json.endObject();
  }
  json.endArray();
  json.key("settings");
  json.beginArray();
  for (const pads::StepSetting& s : d.settings) {
    json.beginObject();
    json.key("setting");
    json.integer(s.setting);
    json.field("nominal", s.nominal);
    json.field("loss", s.loss);
    json.field("error", s.error());
    json.field("returnLossIn", s.returnLossIn);
    json.field("returnLossOut", s.returnLossOut);
    json.endObject();
  }
  json.endArray();
  json.key("summary");
  json.beginObject();
  json.field("worstLossError", d.worstLossError);
  json.key("worstLossErrorSetting");
  json.integer(d.worstLossErrorSetting);
  json.field("rmsLossError", d.rmsLossError);
  json.field("worstReturnLoss", d.worstReturnLoss);
  json.key("worstReturnLossSetting");
  json.integer(d.worstReturnLossSetting);
  json.field("worstErrorFromAllThrough", d.worstRelativeError);
  json.key("accuracy");
  json.beginObject();
  json.field("offset", d.accuracy.offset);
  json.field("percent", d.accuracy.percent);
  json.endObject();
  json.field("largestDissipation", d.largestDissipation);
  json.key("overloaded");
  json.boolean(d.overloaded);
  json.endObject();
  writeTolerance(json, d);
  writeFrequency(json, d);
  json.endObject();
  out << '\n';
}

void writeStepCsv(std::ostream& out, const pads::StepDesign& d) {
  out << "setting,sections,nominal,loss,error,returnLossIn,returnLossOut,toleranceWorstError\n";
  for (const pads::StepSetting& s : d.settings) {
    out << s.setting << ',' << sectionPattern(s.setting, d.sections.size()) << ','
        << field(s.nominal) << ',' << field(s.loss) << ',' << field(s.error()) << ','
        << field(s.returnLossIn) << ',' << field(s.returnLossOut) << ','
        << field(d.tolerance ? std::optional(d.tolerance->worstError[s.setting]) : std::nullopt)
        << '\n';
  }
}

}  // namespace design
