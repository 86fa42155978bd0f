// SPDX-License-Identifier: MIT
#include <string_view>

#include "app/screens.h"
#include "console/code_page_437.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace app {

namespace {

using console::Console;

// The double-line box.
constexpr console::Cp437Text kDoubleTopLeft("╔");
constexpr console::Cp437Text kDoubleHorizontal("═");
constexpr console::Cp437Text kDoubleTopRight("╗");
constexpr console::Cp437Text kDoubleVertical("║");
constexpr console::Cp437Text kDoubleBottomLeft("╚");
constexpr console::Cp437Text kDoubleBottomRight("╝");

void printFill(Console& console, int count, std::string_view character) {
  console::printText(console, console::fillString(console, count, character));
}

// A row of the title frame: left border, `text` straight after it, right border in column 78.
void titleRow(Console& console, std::string_view text) {
  console::printText(console, kDoubleVertical);
  console::printText(console, text);
  console::tabTo(console, 78);
  printLine(console, kDoubleVertical);
}

// A side row of the choice box: borders in columns 21 and 57.
void choiceSideRow(Console& console) {
  console::tabTo(console, 21);
  console::printText(console, kDoubleVertical);
  console::tabTo(console, 57);
  printLine(console, kDoubleVertical);
}

void choiceEdgeRow(Console& console, std::string_view left, std::string_view right) {
  console::tabTo(console, 21);
  console::printText(console, left);
  printFill(console, 35, kDoubleHorizontal);
  printLine(console, right);
}

}  // namespace

void showTitleScreen(Console& console) {
  // Drawn on the screen that the mode change has just cleared, from row 1, column 1.
  console::printText(console, kDoubleTopLeft);
  printFill(console, 26, kDoubleHorizontal);
  console::printText(console, " RESISTIVE ATTENUATORS ");
  printFill(console, 27, kDoubleHorizontal);
  printLine(console, kDoubleTopRight);
  titleRow(console, "");
  console::printText(console, kDoubleVertical);
  console::tabTo(console, 10);
  console::printText(console, " For attenuating RF-Power or matching different impedances.");
  console::tabTo(console, 78);
  printLine(console, kDoubleVertical);
  titleRow(console, "");
  titleRow(console, "   If you get negative resistance-values, the matching-ratio is too large.");
  titleRow(console, "");
  titleRow(console, "                       Try matching in two steps.");
  titleRow(console, "");
  titleRow(console, "    Enter 0 as power IN if wattage is not needed or attenuation is known.");
  titleRow(console, "");
  titleRow(console, "   Powers in watts, impedances in ohms; P picks PI, any other key T.");
  console::printText(console, kDoubleBottomLeft);
  printFill(console, 76, kDoubleHorizontal);
  printLine(console, kDoubleBottomRight);
  console::nextZone(console);
  printLine(console, "            Press any key to start.");
  waitForKey(console);  // any key will do; which one is not looked at
}

ChosenNetwork chooseNetwork(Console& console) {
  console::clearScreen(console);
  console::newLine(console);
  choiceEdgeRow(console, kDoubleTopLeft, kDoubleTopRight);
  choiceSideRow(console);
  console::tabTo(console, 21);
  printLine(console, console::Cp437Text("║ Enter T for  T-network attenuator ║"));
  choiceSideRow(console);
  console::tabTo(console, 21);
  printLine(console, console::Cp437Text("║ Enter P for PI-network attenuator ║"));
  choiceSideRow(console);
  choiceEdgeRow(console, kDoubleBottomLeft, kDoubleBottomRight);
  // Extended keys give two-byte strings, which never equal "P".
  const std::string choice = console::upperCase(waitForKey(console));
  return choice == "P" ? ChosenNetwork::Pi : ChosenNetwork::Tee;
}

}  // namespace app
