// SPDX-License-Identifier: MIT
#include "window/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace window {

namespace {

XErrorHandler previousHandler = nullptr;

int handleError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void ignoreLateWakeUpsToGoneWindows() {
  if (previousHandler != nullptr) return;
  previousHandler = XSetErrorHandler(handleError);
}

}  // namespace window
