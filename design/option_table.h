// SPDX-License-Identifier: MIT
#pragma once
// Every option of `attenuator design`, one row each: the usage text, the list of options in
// the "unknown option" message and the reading of the plain options are all made from it.

#include <span>
#include <string>
#include <string_view>

#include "design/number_reading.h"

namespace design {

// What an option's value is.
enum class ValueKind {
  None,    // a switch: --min-loss
  Number,  // a quantity, read by readQuantity
  Word,    // one of a list of words: --series E24
  Range,   // FROM:TO:STEP
};

// Where an option stands in the usage line.
enum class InSynopsis {
  Optional,          // [--zin OHMS]
  LossWay,           // one of the ways to give the loss, in one group: (--loss DB | ...)
  WithPrevious,      // goes with the row before it: --pin POWER --pout POWER
  UsageLineOfItsOwn  // --help: a usage line of its own
};

// Which option a row is: the reader finds an option's row by this, never by its spelling.
// In the order of the rows.
enum class OptionId {
  Zin,
  Zout,
  Loss,
  MinLoss,
  Pin,
  Pout,
  Power,
  Series,
  Derate,
  LossTolerance,
  MinReturnLoss,
  Parts,
  Alternatives,
  Tolerance,
  Ways,
  Package,
  Film,
  Ambient,
  PartInductance,
  PartCapacitance,
  PadCapacitance,
  Table,
  Frequency,
  Flatness,
  BandwidthReturnLoss,
  Format,
  Bench,
  Help,
};

struct OptionRow {
  OptionId id;
  std::string_view name;            // "--zin"
  std::string_view valueName = {};  // "OHMS" in the usage; empty for a switch
  std::string_view help = {};       // its lines in the usage, '\n' between them
  // The value when the option is not given, as a user would write it; empty when there is
  // none or when it depends on another option.
  std::string_view defaultText = {};
  ValueKind kind = ValueKind::None;
  InSynopsis synopsis = InSynopsis::Optional;
  Quantity quantity = Quantity::Factor;          // for a Number
  std::string_view what = {};                    // "an impedance"; for a Word, its noun: "series"
  std::string_view example = {};                 // "ohms such as 50, 62.5, 4k7 or 1M5"
  std::span<const std::string_view> words = {};  // for a Word, every one it accepts
};

// The rows, in the order of the usage.
std::span<const OptionRow> designOptionTable();

// The row of the option.
const OptionRow& designOption(OptionId id);

// The row of the option spelled `name` ("--zin"), or null: for reading the arguments.
const OptionRow* findDesignOption(std::string_view name);

// How many options there are, for a table indexed by OptionId.
inline constexpr std::size_t kOptionCount = static_cast<std::size_t>(OptionId::Help) + 1;

// A Number option's value, or the UsageError that says it cannot be read.
double readOptionNumber(const OptionRow& row, std::string_view text);

// The UsageError for a word that a Word option does not know.
[[noreturn]] void failUnknownWord(const OptionRow& row, std::string_view text);

// "E6, E12 or none": words for a sentence.
std::string listInWords(std::span<const std::string_view> words, std::string_view last);

// What `--NAME` needs as its value, for "--loss needs a value: dB such as 10 or 3,5".
std::string valueExample(const OptionRow& row);

// "--zin, --zout, … and --help".
std::string everyOptionName();

// The usage lines of `attenuator design NETWORK …`, each starting with two spaces.
std::string designSynopsis();

// The "Options:" lines of the usage: each option with its value name and help.
std::string designOptionHelp();

}  // namespace design
