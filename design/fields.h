// SPDX-License-Identifier: MIT
#pragma once
// The figures of a design for scripts, named once for JSON and CSV alike: a JSON object's
// keys, in order, are a CSV header's columns (those of withStandard and tolerance with their
// object's name before a dot). Base units, full precision; none where a figure does not apply.

#include <span>
#include <string_view>
#include <variant>

#include "design/json_layout.h"
#include "pads/pad_design.h"

namespace design {

// A figure: none (JSON null, an empty CSV field), a number or a word.
using FieldValue = std::variant<std::monostate, double, std::string_view>;

template <class Of>
struct Field {
  JsonKey name;
  FieldValue (*value)(const Of& of);
};

// network, impedanceIn, impedanceOut, loss, minimumLoss, powerIn, series
std::span<const Field<pads::PadDesign>> designFields();
// name, exact, standard, powerExact, powerStandard, rating
std::span<const Field<pads::ResistorFigures>> resistorFields();
// loss, returnLossIn, returnLossOut, vswrIn, vswrOut: what the standard values give
std::span<const Field<pads::MatchFigures>> matchFields();
// percent, lossMin, lossMax, returnLossInMin, returnLossOutMin
std::span<const Field<pads::ToleranceFigures>> toleranceFields();

// "single", "series" or "parallel"
std::string_view connectionName(pads::Connection connection);

}  // namespace design
