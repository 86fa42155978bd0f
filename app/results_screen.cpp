#include <initializer_list>
#include <string_view>

#include "app/screens.h"
#include "console/number_format.h"
#include "console/screen.h"

namespace app {

namespace {

using console::Console;

void printLineAt(Console& console, int column, std::string_view text) {
  console::tabTo(console, column);
  printLine(console, text);
}

void printRule(Console& console, int column, std::string_view left, int count,
               std::string_view right) {
  console::tabTo(console, column);
  console::printText(console, left);
  console::printText(console, console::fillString(console, count, "\xC4"));
  printLine(console, right);
}

// Schematics in code page 437: C4 line, DB resistor, C2 and C1 tee and ground, B3 wire.
constexpr std::string_view kTeeSchematic[] = {
    "   o\xC4\xC4\xC4\xC4\xDB\xDB\xDB\xC4\xC4\xC4\xC2\xC4\xC4\xDB\xDB\xDB\xC4\xC4\xC4\xC4o",
    "         R1   \xB3   R3",
    "              \xDBR2",
    "              \xB3",
    "              \xC1",
};
constexpr std::string_view kPiSchematic[] = {
    "   o\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xDB\xDB\xDB\xDB\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4o",
    "        \xB3     R5     \xB3",
    "        \xDBR4          \xDBR6",
    "        \xB3            \xB3",
    "        \xC1            \xC1",
};

// Rows 10-12: the column headings of the network's resistors, their units and the rule.
void printTableHead(Console& console, std::string_view headings) {
  printLineAt(console, 20, headings);
  printLineAt(console, 20, "-dB        ohms        ohms        ohms");
  printRule(console, 18, "", 43, "");
}

// A row of figures in column 20, followed by a blank row.
void printFigures(Console& console, std::string_view templateText,
                  std::initializer_list<console::Single> values) {
  console::tabTo(console, 20);
  console::printUsing(console, templateText, values);
  console::newLine(console);
  console::newLine(console);
}

void showTee(Console& console, const design::DesignInputs& inputs, design::DesignResult& r) {
  printTableHead(console, "Att.        R1          R2          R3");
  design::computeTeeNetwork(inputs, r, console.arithmetic);
  printFigures(console, "##.#      ###.#       ###.#       ###.#",
               {inputs.attenuationDb, r.seriesIn, r.shunt, r.seriesOut});
  printFigures(console, "Watts ==== ##.#        ##.#        ##.#",
               {r.dissipationSeriesIn, r.dissipationShunt, r.dissipationSeriesOut});
  for (std::string_view row : kTeeSchematic) printLineAt(console, 27, row);
}

void showPi(Console& console, const design::DesignInputs& inputs, design::DesignResult& r) {
  printTableHead(console, "Att.        R4          R5          R6");
  design::computePiResistances(inputs, r, console.arithmetic);
  printFigures(console, "##.#      ###.#        ###.#      ###.#",
               {inputs.attenuationDb, r.shuntIn, r.series, r.shuntOut});
  // Computed only now, so that a failure is reported below the resistance row.
  design::computePiDissipations(r, console.arithmetic);
  printFigures(console, "Watts ==== ##.#         ##.#       ##.#",
               {r.dissipationShuntIn, r.dissipationSeries, r.dissipationShuntOut});
  for (std::string_view row : kPiSchematic) printLineAt(console, 26, row);
}

}  // namespace

void showResults(Console& console, const design::DesignInputs& inputs, NetworkKind network) {
  console::clearScreen(console);
  console::newLine(console);
  printRule(console, 23, "\xDA", 31, "\xBF");
  printLineAt(console, 23, "\xB3Unbalanced resistive attenuator\xB3");
  printRule(console, 23, "\xC0", 31, "\xD9");
  console::newLine(console);
  if (network == NetworkKind::Pi) {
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
  design::DesignResult result;
  design::computeCommonQuantities(inputs, result, console.arithmetic);
  if (network == NetworkKind::Pi) {
    showPi(console, inputs, result);
  } else {
    showTee(console, inputs, result);
  }
  console::newLine(console);
}

}  // namespace app
