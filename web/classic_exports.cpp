// SPDX-License-Identifier: MIT
// The program for the canvas page: one run from the title screen to its end.

#include <emscripten.h>

#include <string>

#include "app/dialogue.h"
#include "web/web_platform.h"

namespace {

std::string lastErrorReport;

}  // namespace

extern "C" {

// Runs the program until it ends and returns its exit status; it gives control back to the
// browser at every key wait.
EMSCRIPTEN_KEEPALIVE int attenuatorRunClassic() {
  web::WebPlatform platform;
  const console::ProgramEnd end = app::runProgram(platform);
  lastErrorReport = end.errorReport;
  return end.exitStatus;
}

// "Error 11  at pgm-ctr: 784" when the last run ended with a run-time error, else "".
EMSCRIPTEN_KEEPALIVE const char* attenuatorErrorReport() {
  return lastErrorReport.c_str();
}
}
