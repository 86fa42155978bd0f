// SPDX-License-Identifier: MIT
#include "design/data.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "pads/network.h"

namespace design {

namespace {

using Json = nlohmann::ordered_json;

// An infinite value (a resistor that is not there) is null like a missing one.
Json number(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return nullptr;
  return *value;
}

Json seriesOf(const pads::DesignRequest& request) {
  if (!request.series) return nullptr;
  return std::string(pads::seriesName(*request.series));
}

Json designObject(const pads::PadDesign& d) {
  Json resistors = Json::array();
  for (const pads::ResistorFigures& r : d.resistors) {
    resistors.push_back({{"name", r.name},
                         {"exact", number(r.exact)},
                         {"standard", number(r.standard)},
                         {"powerExact", number(r.powerExact)},
                         {"powerStandard", number(r.powerStandard)},
                         {"rating", number(r.rating)}});
  }
  Json withStandard = nullptr;
  if (d.withStandard) {
    withStandard = {{"loss", d.withStandard->loss},
                    {"returnLossIn", number(d.withStandard->in.returnLoss)},
                    {"returnLossOut", number(d.withStandard->out.returnLoss)},
                    {"vswrIn", d.withStandard->in.vswr},
                    {"vswrOut", d.withStandard->out.vswr}};
  }
  return {{"network", std::string(pads::networkKey(d.request.network))},
          {"impedanceIn", d.request.impedanceIn},
          {"impedanceOut", d.request.impedanceOut},
          {"loss", d.request.loss},
          {"minimumLoss", d.minimumLoss},
          {"powerIn", number(d.request.power)},
          {"series", seriesOf(d.request)},
          {"resistors", resistors},
          {"withStandard", withStandard}};
}

// The shortest text that reads back as the same double; empty for none.
std::string field(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return "";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void writeJson(std::ostream& out, const std::vector<pads::PadDesign>& designs, bool asArray) {
  if (asArray) {
    Json all = Json::array();
    for (const pads::PadDesign& d : designs) all.push_back(designObject(d));
    out << all.dump(2) << '\n';
  } else {
    out << designObject(designs.front()).dump(2) << '\n';
  }
}

void writeCsv(std::ostream& out, const std::vector<pads::PadDesign>& designs) {
  out << "network,impedanceIn,impedanceOut,loss,minimumLoss,powerIn,series,name,exact,standard,"
         "powerExact,powerStandard,rating,withStandard.loss,withStandard.returnLossIn,"
         "withStandard.returnLossOut,withStandard.vswrIn,withStandard.vswrOut\n";
  for (const pads::PadDesign& d : designs) {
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
      out << pads::networkKey(d.request.network) << ',' << field(d.request.impedanceIn) << ','
          << field(d.request.impedanceOut) << ',' << field(d.request.loss) << ','
          << field(d.minimumLoss) << ',' << field(d.request.power) << ',' << series << ',' << r.name
          << ',' << field(r.exact) << ',' << field(r.standard) << ',' << field(r.powerExact) << ','
          << field(r.powerStandard) << ',' << field(r.rating) << ',' << field(loss) << ','
          << field(returnLossIn) << ',' << field(returnLossOut) << ',' << field(vswrIn) << ','
          << field(vswrOut) << '\n';
    }
  }
}

}  // namespace design
