// SPDX-License-Identifier: MIT
// The line editor and numeric entry fed arbitrary key strings (the key script of
// scripted_platform.h). Entry lines alternate between editLine and inputNumber at the
// prompt column of the entry screen, until the script ends.
//
// Checked at every wait and after every line: the cursor stays on the printing area, at most
// the editor's cursor cell is inverted and none once a line is done, a line holds at most 255
// bytes and never the editing keys, and an entered number is finite or left an overflow.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_input.h"
#include "console/screen.h"
#include "fuzz/scripted_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ScriptedPlatform platform(std::string_view(reinterpret_cast<const char*>(data), size));
  console::Console console(platform);
  console::startProgram(console);
  console::selectScreenMode(console, console::kTextMode);
  console::setColours(console, 7, 1);
  try {
    for (int entry = 0;; ++entry) {
      console::tabTo(console, 30);
      if (entry % 2 == 0) {
        const std::string line = console::editLine(console);
        FUZZ_REQUIRE(line.size() <= console::kEntryLineLimit);
        FUZZ_REQUIRE(line.find_first_of(std::string_view("\b\r\x1b")) == std::string::npos);
        console::newLine(console);
      } else {
        const numeric::Single value = console::inputNumber(console, "Enter power IN  ");
        FUZZ_REQUIRE(std::isfinite(value.value()));
        if (console.arithmetic.pending()) {
          FUZZ_REQUIRE(*console.arithmetic.pending() == numeric::ErrorNumber::Overflow);
          console.arithmetic.clear();
        }
      }
      FUZZ_REQUIRE(!fuzzing::anyCellInverted(console.screen));
      fuzzing::requireScreenValid(console.screen);
    }
  } catch (const console::ProgramEnd& end) {
    FUZZ_REQUIRE(end.errorReport.empty());
  }
  return 0;
}
