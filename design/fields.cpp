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
    {.name = "network",
     .value = [](const pads::PadDesign& d) -> FieldValue {
       return networkName(d.request.network);
     }},
    {.name = "impedanceIn",
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.request.impedanceIn; }},
    {.name = "impedanceOut",
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.request.impedanceOut; }},
    {.name = "loss",
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.request.loss; }},
    {.name = "minimumLoss",
     .value = [](const pads::PadDesign& d) -> FieldValue { return d.minimumLoss; }},
    {.name = "powerIn",
     .value = [](const pads::PadDesign& d) -> FieldValue { return number(d.request.power); }},
    {.name = "series",
     .value = [](const pads::PadDesign& d) -> FieldValue {
       if (!d.request.series) return std::monostate{};
       return pads::seriesName(*d.request.series);
     }},
};

constexpr Field<pads::ResistorFigures> kResistorFields[] = {
    {.name = "name",
     .value = [](const pads::ResistorFigures& r) -> FieldValue {
       return std::string_view(r.name);
     }},
    {.name = "exact",
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return r.exact; }},
    {.name = "standard",
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.standard); }},
    {.name = "powerExact",
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.powerExact); }},
    {.name = "powerStandard",
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.powerStandard); }},
    {.name = "rating",
     .value = [](const pads::ResistorFigures& r) -> FieldValue { return number(r.rating); }},
};

constexpr Field<pads::MatchFigures> kMatchFields[] = {
    {.name = "loss", .value = [](const pads::MatchFigures& m) -> FieldValue { return m.loss; }},
    {.name = "returnLossIn",
     .value = [](const pads::MatchFigures& m) -> FieldValue { return number(m.in.returnLoss); }},
    {.name = "returnLossOut",
     .value = [](const pads::MatchFigures& m) -> FieldValue { return number(m.out.returnLoss); }},
    {.name = "vswrIn",
     .value = [](const pads::MatchFigures& m) -> FieldValue { return m.in.vswr; }},
    {.name = "vswrOut",
     .value = [](const pads::MatchFigures& m) -> FieldValue { return m.out.vswr; }},
};

constexpr Field<pads::ToleranceFigures> kToleranceFields[] = {
    {.name = "percent",
     .value = [](const pads::ToleranceFigures& t) -> FieldValue { return t.percent; }},
    {.name = "lossMin",
     .value = [](const pads::ToleranceFigures& t) -> FieldValue { return t.lossMin; }},
    {.name = "lossMax",
     .value = [](const pads::ToleranceFigures& t) -> FieldValue { return t.lossMax; }},
    {.name = "returnLossInMin",
     .value = [](const pads::ToleranceFigures& t) -> FieldValue {
       return number(t.returnLossInMin);
     }},
    {.name = "returnLossOutMin",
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
