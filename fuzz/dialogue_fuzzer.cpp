// SPDX-License-Identifier: MIT
// The whole dialogue fed arbitrary key strings (the key script of scripted_platform.h): title,
// choice, entry, results and repeat question, as often as the keys say.
//
// Checked: the program always ends through the end of the program, the screen stays valid at
// every wait, and a run-time error report names an error that its check point can raise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "app/dialogue.h"
#include "console/console.h"
#include "fuzz/scripted_platform.h"

namespace {

// The check points the dialogue reaches, with the errors each can find pending.
const std::map<int, std::set<int>>& reachableReports() {
  static const std::map<int, std::set<int>> reports = {
      {640, {6}},      {681, {6}},      {705, {6}},     {729, {6}},      {784, {5, 11}},
      {823, {6}},      {1164, {6, 11}}, {1197, {5, 6}}, {1214, {6}},     {1236, {6}},
      {1258, {6}},     {1275, {6, 11}}, {1292, {6}},    {1312, {5, 6}},  {1329, {6, 11}},
      {1428, {6}},     {1450, {6}},     {1472, {6}},    {1507, {6, 11}}, {1542, {6, 11}},
      {1559, {6}},     {1584, {6}},     {1609, {6}},    {1634, {6}},     {1881, {6, 11}},
      {1921, {6, 11}}, {1961, {6, 11}}, {2037, {6}},    {2059, {6}},     {2081, {6}},
  };
  return reports;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ScriptedPlatform platform(std::string_view(reinterpret_cast<const char*>(data), size));
  console::Console console(platform);
  console::startProgram(console);
  try {
    app::runDialogue(console);
  } catch (const console::ProgramEnd& end) {
    if (end.errorReport.empty()) return 0;
    int error = 0;
    int position = 0;
    char rest = 0;
    FUZZ_REQUIRE(std::sscanf(end.errorReport.c_str(), "Error %d  at pgm-ctr: %d%c", &error,
                             &position, &rest) == 2);
    const auto found = reachableReports().find(position);
    FUZZ_REQUIRE(found != reachableReports().end() && found->second.count(error) == 1);
  }
  return 0;
}
