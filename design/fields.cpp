// SPDX-License-Identifier: MIT
#include "design/fields.h"

#include <optional>

#include "design/networks.h"
#include "pads/series.h"

namespace design {

namespace {

FieldValue number(std::optional<double> value) {
  if (!value) return std::monostate{};
  return *value;
}

constexpr Field<pads::PadDesign> kDesignFields[] = {
    {.name = "network"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue {
       return networkName(d.request.network);
     }},
    {.name = "impedanceIn"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.request.impedanceIn; }},
    {.name = "impedanceOut"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.request.impedanceOut; }},
    {.name = "loss"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.request.loss; }},
    {.name = "minimumLoss"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.minimumLoss; }},
    {.name = "powerIn"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue { return number(d.request.power); }},
    {.name = "series"_key,
     .value = [](const pads::PadDesign& d) -> FieldValue {
       if (!d.request.series) return std::monostate{};
       return pads::seriesName(*d.request.series);
     }},
};

constexpr Field<pads::ResistorFigures> kResistorFields[] = {
    {.name = "name"_key,
     .value = [](const pads::ResistorFigures& r) -> FieldValue {
       return std::string_view(r.name);
     }},
    {.name = "exact"_key,
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return r.exact; }},
    {.name = "standard"_key,
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.standard); }},
    {.name = "powerExact"_key,
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.powerExact); }},
    {.name = "powerStandard"_key,
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.powerStandard); }},
    {.name = "rating"_key,
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.rating); }},
};

constexpr Field<pads::MatchFigures> kMatchFields[] = {
    {.name = "loss"_key, .value = [](const pads::MatchFigures& m) -> FieldValue { return m.loss; }},
    {.name = "returnLossIn"_key,
     .value = [](const pads::MatchFigures& m) -> FieldValue { return number(m.in.returnLoss); }},
    {.name = "returnLossOut"_key,
     .value = [](const pads::MatchFigures& m) -> FieldValue { return number(m.out.returnLoss); }},
    {.name = "vswrIn"_key,
     .value = [](const pads::MatchFigures& m) -> FieldValue { return m.in.vswr; }},
    {.name = "vswrOut"_key,
     .value = [](const pads::MatchFigures& m) -> FieldValue { return m.out.vswr; }},
};

constexpr Field<pads::ToleranceFigures> kToleranceFields[] = {
    {.name = "percent"_key,
     .value = [](const pads::ToleranceFigures& t) -> FieldValue { return t.percent; }},
    {.name = "lossMin"_key,
     .value = [](const pads::ToleranceFigures& t) -> FieldValue { return t.lossMin; }},
    {.name = "lossMax"_key,
     .value = [](const pads::ToleranceFigures& t) -> FieldValue { return t.lossMax; }},
    {.name = "returnLossInMin"_key,
     .value = [](const pads::ToleranceFigures& t) -> FieldValue {
       return number(t.returnLossInMin);
     }},
    {.name = "returnLossOutMin"_key,
     .value = [](const pads::ToleranceFigures& t) -> FieldValue {
       return number(t.returnLossOutMin);
     }},
};

}  // namespace

std::span<const Field<pads::PadDesign>> designFields() {
  return kDesignFields;
}

std::span<const Field<pads::ResistorFigures>> resistorFields() {
  return kResistorFields;
}

std::span<const Field<pads::MatchFigures>> matchFields() {
  return kMatchFields;
}

std::span<const Field<pads::ToleranceFigures>> toleranceFields() {
  return kToleranceFields;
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

}  // namespace design
