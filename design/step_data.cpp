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
  json.key("resistors"_key);
  json.beginArray();
  for (const pads::ResistorFigures& r : s.resistors) {
    json.beginObject();
    writeResistorFigures(json, r);
    json.endObject();
  }
  json.endArray();
}

void writeTolerance(JsonLayout& json, const pads::StepDesign& d) {
  json.key("tolerance"_key);
  if (!d.tolerance) {
    json.null();
    return;
  }
  const pads::StepTolerance& t = *d.tolerance;
  json.beginObject();
  json.field("percent"_key, t.percent);
  json.field("method"_key, t.everyCorner ? "corners" : "monte-carlo");
  json.key("cases"_key);
  json.integer(t.cases);
  json.key("seed"_key);
  if (t.everyCorner) {
    json.null();
  } else {
    json.integer(static_cast<long long>(t.seed));
  }
  json.field("worstLossError"_key, t.worstLossError);
  json.field("worstReturnLoss"_key, t.worstReturnLoss);
  json.endObject();
}

void writeFrequency(JsonLayout& json, const pads::StepDesign& d) {
  json.key("frequency"_key);
  if (!d.frequency) {
    json.null();
    return;
  }
  const pads::StepFrequencyFigures& f = *d.frequency;
  json.beginObject();
  json.field("from"_key, f.sweep.from);
  json.field("to"_key, f.sweep.to);
  json.key("points"_key);
  json.integer(f.sweep.points);
  json.field("worstFlatness"_key, f.worstFlatness);
  json.key("worstFlatnessSetting"_key);
  json.integer(f.worstFlatnessSetting);
  json.field("worstFlatnessFrequency"_key, f.worstFlatnessFrequency);
  json.field("worstReturnLoss"_key, f.worstReturnLoss);
  json.key("worstReturnLossSetting"_key);
  json.integer(f.worstReturnLossSetting);
  json.field("worstReturnLossFrequency"_key, f.worstReturnLossFrequency);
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
  json.field("kind"_key, "step");
  json.field("network"_key, networkName(q.network));
  json.field("impedance"_key, q.impedance);
  json.key("series"_key);
  if (q.series) {
    json.string(pads::seriesName(*q.series));
  } else {
    json.null();
  }
  json.key("partsPerPosition"_key);
  json.integer(q.choice.partsPerPosition);
  json.field("powerIn"_key, q.power);
  json.field("derate"_key, q.derate);
  writePackage(json, q.package, q.ambient);
  json.key("sections"_key);
  json.beginArray();
  for (const pads::StepSection& s : d.sections) {
    json.beginObject();
    json.field("loss"_key, s.loss);
    json.field("lossBuilt"_key, s.ports.loss());
    json.field("returnLossIn"_key, pads::returnLossOf(s.ports.s11));
    json.field("returnLossOut"_key, pads::returnLossOf(s.ports.s22));
    writeResistors(json, s);
    json.endObject();
  }
  json.endArray();
  json.key("settings"_key);
  json.beginArray();
  for (const pads::StepSetting& s : d.settings) {
    json.beginObject();
    json.key("setting"_key);
    json.integer(s.setting);
    json.field("nominal"_key, s.nominal);
    json.field("loss"_key, s.loss);
    json.field("error"_key, s.error());
    json.field("returnLossIn"_key, s.returnLossIn);
    json.field("returnLossOut"_key, s.returnLossOut);
    json.endObject();
  }
  json.endArray();
  json.key("summary"_key);
  json.beginObject();
  json.field("worstLossError"_key, d.worstLossError);
  json.key("worstLossErrorSetting"_key);
  json.integer(d.worstLossErrorSetting);
  json.field("rmsLossError"_key, d.rmsLossError);
  json.field("worstReturnLoss"_key, d.worstReturnLoss);
  json.key("worstReturnLossSetting"_key);
  json.integer(d.worstReturnLossSetting);
  json.field("worstErrorFromAllThrough"_key, d.worstRelativeError);
  json.key("accuracy"_key);
  json.beginObject();
  json.field("offset"_key, d.accuracy.offset);
  json.field("percent"_key, d.accuracy.percent);
  json.endObject();
  json.field("largestDissipation"_key, d.largestDissipation);
  json.key("overloaded"_key);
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
