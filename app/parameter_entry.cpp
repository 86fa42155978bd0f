// SPDX-License-Identifier: MIT
#include <chrono>

#include "app/screens.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "numeric/number_format.h"

namespace app {

namespace {

using console::Console;
using numeric::ProgramPosition;
using numeric::Single;

// One prompt in column 30; the check point follows the entry's own line end.
Single enterQuantity(Console& console, std::string_view prompt, ProgramPosition position) {
  console::tabTo(console, 30);
  const Single value = console::inputNumber(console, prompt);
  console::checkArithmetic(console, position);
  return value;
}

}  // namespace

void enterParameters(Console& console, CalculationInputs& inputs,
                     std::chrono::milliseconds attenuationPause) {
  console::clearScreen(console);
  console::newLine(console);
  inputs.powerIn = enterQuantity(console, "Enter power IN  ", 640);
  console::newLine(console);
  const bool powersGiven = !inputs.powerIn.isZero();
  if (powersGiven) {
    inputs.powerOut = enterQuantity(console, "Enter power OUT ", 681);
    console::newLine(console);
  }
  inputs.impedanceIn = enterQuantity(console, "INPUT impedance ", 705);
  console::newLine(console);
  inputs.impedanceOut = enterQuantity(console, "OUTPUT impedance", 729);
  console::newLine(console);
  if (powersGiven) {
    inputs.attenuationDb = attenuationFromPowers(inputs, console.arithmetic);
  } else {
    // The attenuation line follows on the very next row.
    inputs.attenuationDb = enterQuantity(console, "Enter dB-value  ", 823);
  }
  console::tabTo(console, 27);
  // The "-" is the sign position of the field: 20 dB shows " 20.0".
  console::printUsing(console, "Attenuation      -##.# dB", {inputs.attenuationDb});
  console::newLine(console);
  console.platform.pause(console.keyboard, attenuationPause);
}

}  // namespace app
