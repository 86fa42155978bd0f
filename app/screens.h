// SPDX-License-Identifier: MIT
#pragma once
// The screens of one run: the title once, then for each calculation the network choice,
// the parameter entry, the results and the repeat question. Each screen is drawn top to
// bottom at fixed rows and columns; the design is computed between the printed rows.

#include <chrono>
#include <string>
#include <string_view>

#include "app/equations.h"
#include "console/console.h"

namespace app {

enum class ChosenNetwork { Pi, Tee };

// Prints `text` and ends the line: every row of the screens is drawn this way.
void printLine(console::Console& console, std::string_view text);

// Waits for a key press, then takes it; nothing is echoed. A break request pending then ends
// the program instead.
std::string waitForKey(console::Console& console);

// The bordered title and instructions on the freshly selected screen; waits for any key.
void showTitleScreen(console::Console& console);

// The choice box on a cleared screen. P or p picks PI; every other key, T.
ChosenNetwork chooseNetwork(console::Console& console);

// Reads the quantities into `inputs` (what is not asked keeps its value), derives the loss
// from the powers when power IN is not 0, shows the attenuation line and pauses.
void enterParameters(console::Console& console, CalculationInputs& inputs,
                     std::chrono::milliseconds attenuationPause);

// The heading, the table of resistances and dissipations and the schematic, computing the
// design as the rows are printed.
void showResults(console::Console& console, const CalculationInputs& inputs, ChosenNetwork network);

// "Another calculation Y/N ?" below the results; true only for Y or y.
bool askAnotherCalculation(console::Console& console);

}  // namespace app
