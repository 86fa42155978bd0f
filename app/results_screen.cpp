// SPDX-License-Identifier: MIT
#include <initializer_list>
#include <string_view>

#include "app/screens.h"
#include "console/code_page_437.h"
#include "console/screen.h"

namespace app {

namespace {

using console::Console;

void printLineAt(Console& console, int column, std::string_view text) {
  console::tabTo(console, column);
  printLine(console, text);
}

constexpr console::Cp437Text kLine("─");

void printRule(Console& console, int column, std::string_view left, int count,
               std::string_view right) {
  console::tabTo(console, column);
  console::printText(console, left);
  console::printText(console, console::fillString(console, count, kLine));
  printLine(console, right);
}

// The schematics, one row a line; each row is printed from its column on.
constexpr console::Cp437Text kTeeSchematic(
    "   o────███───┬──███────o\n"
    "         R1   │   R3\n"
    "              █R2\n"
    "              │\n"
    "              ┴");
constexpr console::Cp437Text kPiSchematic(
    "   o────┬────████────┬────o\n"
    "        │     R5     │\n"
    "        █R4          █R6\n"
    "        │            │\n"
    "        ┴            ┴");

void printSchematic(Console& console, int column, std::string_view rows) {
  for (;;) {
    const std::size_t end = rows.find('\n');
    printLineAt(console, column, rows.substr(0, end));
    if (end == std::string_view::npos) return;
    rows.remove_prefix(end + 1);
  }
}

// Rows 10-12: the column headings of the network's resistors, their units and the rule.
void printTableHead(Console& console, std::string_view headings) {
  printLineAt(console, 20, headings);
  printLineAt(console, 20, "-dB        ohms        ohms        ohms");
  printRule(console, 18, "", 43, "");
}

// A row of figures in column 20, followed by a blank row.
void printFigures(Console& console, std::string_view templateText,
                  std::initializer_list<numeric::Single> values) {
  console::tabTo(console, 20);
  console::printUsing(console, templateText, values);
  console::newLine(console);
  console::newLine(console);
}

void showTee(Console& console, const CalculationInputs& inputs, CalculationResult& r) {
  printTableHead(console, "Att.        R1          R2          R3");
  computeTeeNetwork(inputs, r, console.arithmetic);
  printFigures(console, "##.#      ###.#       ###.#       ###.#",
               {inputs.attenuationDb, r.seriesIn, r.shunt, r.seriesOut});
  printFigures(console, "Watts ==== ##.#        ##.#        ##.#",
               {r.dissipationSeriesIn, r.dissipationShunt, r.dissipationSeriesOut});
  printSchematic(console, 27, kTeeSchematic);
}

void showPi(Console& console, const CalculationInputs& inputs, CalculationResult& r) {
  printTableHead(console, "Att.        R4          R5          R6");
  computePiResistances(inputs, r, console.arithmetic);
  printFigures(console, "##.#      ###.#        ###.#      ###.#",
               {inputs.attenuationDb, r.shuntIn, r.series, r.shuntOut});
  // Computed only now, so that a failure is reported below the resistance row.
  computePiDissipations(r, console.arithmetic);
  printFigures(console, "Watts ==== ##.#         ##.#       ##.#",
               {r.dissipationShuntIn, r.dissipationSeries, r.dissipationShuntOut});
  printSchematic(console, 26, kPiSchematic);
}

}  // namespace

void showResults(Console& console, const CalculationInputs& inputs, ChosenNetwork network) {
  console::clearScreen(console);
  console::newLine(console);
  printRule(console, 23, console::Cp437Text("┌"), 31, console::Cp437Text("┐"));
  printLineAt(console, 23, console::Cp437Text("│Unbalanced resistive attenuator│"));
  printRule(console, 23, console::Cp437Text("└"), 31, console::Cp437Text("┘"));
  console::newLine(console);
  if (network == ChosenNetwork::Pi) {
    printLineAt(console, 34, "PI-network");
  } else {
    printLineAt(console, 35, "T-network");
  }
  console::newLine(console);
  // Long free-format numbers push the end of this line onto the next row.
  console::tabTo(console, 20);
  console::printText(console, "Z(IN)=");
  console::printNumber(console, inputs.impedanceIn);
  console::printText(console, "ohms         Z(OUT)=");
  console::printNumber(console, inputs.impedanceOut);
  printLine(console, "ohms");
  console::newLine(console);
  CalculationResult result;
  computeCommonQuantities(inputs, result, console.arithmetic);
  if (network == ChosenNetwork::Pi) {
    showPi(console, inputs, result);
  } else {
    showTee(console, inputs, result);
  }
  console::newLine(console);
}

}  // namespace app
