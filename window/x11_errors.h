// SPDX-License-Identifier: MIT
#pragma once
// X11's errors that are no fault of the program's.

namespace window {

// SDL wakes its event wait by sending a message to the program's window over a second
// connection; one sent as the program ends can reach the X server after the window has gone,
// and Xlib's default handler would then end the process with status 1 after a clean end.
// Ignores exactly that error and leaves every other to the handler before.
void ignoreLateWakeUpsToGoneWindows();

}  // namespace window
