// SPDX-License-Identifier: MIT
#pragma once
// Every option of `attenuator design`, one row each: the usage text, the list of options in
// the "unknown option" message and the reading of the plain options are all made from it.

#include <span>
#include <string>
#include <string_view>

#include "design/number_reading.h"
#include "design/options.h"
#include "pads/pad_design.h"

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

struct OptionRow;

// Reads a plain option's text (as given, or its default) into what is designed. Throws
// UsageError.
using ApplyOption = void (*)(const OptionRow& row, std::string_view text, DesignOptions& options,
                             pads::DesignRequest& request);

struct OptionRow {
  std::string_view name;       // "--zin"
  std::string_view valueName;  // "OHMS" in the usage; empty for a switch
  std::string_view help;       // its lines in the usage, '\n' between them
  // The value when the option is not given, as a user would write it; empty when there is
  // none or when it depends on another option.
  std::string_view defaultText;
  ValueKind kind;
  InSynopsis synopsis;
  Quantity quantity = Quantity::Factor;          // for a Number
  std::string_view what = {};                    // "an impedance"; for a Word, its noun: "series"
  std::string_view example = {};                 // "ohms such as 50, 62.5, 4k7 or 1M5"
  std::span<const std::string_view> words = {};  // for a Word, every one it accepts
  // Null for the options that are judged together with others (impedances, loss, powers).
  ApplyOption apply = nullptr;
};

// The rows, in the order of the usage.
std::span<const OptionRow> designOptionTable();

// The row of the option called `name` ("--zin"), or null.
const OptionRow* findDesignOption(std::string_view name);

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
