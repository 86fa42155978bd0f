// SPDX-License-Identifier: MIT
#pragma once
// X11's errors that are no fault of the program's, and the program's window destroyed by
// another client.

#include <SDL2/SDL.h>

namespace window {

// SDL wakes its event wait by sending a message to the program's window over a second
// connection; one sent as the program ends can reach the X server after the window has gone,
// and Xlib's default handler would then end the process with status 1 after a clean end.
// Ignores exactly that error and leaves every other to the handler before.
void ignoreLateWakeUpsToGoneWindows();

// Watches `window` (on X11; elsewhere nothing) for another client destroying it, as
// `xdotool windowclose` does: SDL has no event for that, and each request it then makes on
// the window is an error that Xlib's default handler would end the process for. From here
// on those errors are ignored, and ownWindowDestroyed tells of the destruction.
void watchForDestruction(SDL_Window* window);

// True when `event` tells that the watched window has been destroyed by another client, or
// the X server has already said that it is gone.
bool ownWindowDestroyed(const SDL_Event& event);

}  // namespace window
