// SPDX-License-Identifier: MIT
#include "window/x11_errors.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace window {

namespace {

XErrorHandler previousHandler = nullptr;
// The X11 id of the program's window, once watched (0: none), and whether the server has said
// that it no longer exists.
XID watchedWindow = 0;
bool watchedWindowGone = false;

int handleError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  // A request on the program's own window that has gone under it: drawing on it, selecting
  // its input, destroying it at the end.
  if (watchedWindow != 0 && error->resourceid == watchedWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    watchedWindowGone = true;
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void ignoreLateWakeUpsToGoneWindows() {
  if (previousHandler != nullptr) return;
  previousHandler = XSetErrorHandler(handleError);
}

void watchForDestruction(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  watchedWindow = info.info.x11.window;
  watchedWindowGone = false;
  // The window's DestroyNotify comes only as one of the X11 events SDL hands on as they are.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool ownWindowDestroyed(const SDL_Event& event) {
  if (watchedWindowGone) return true;
  if (event.type != SDL_SYSWMEVENT || watchedWindow == 0) return false;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x11 = message->msg.x11.event;
  if (x11.type != DestroyNotify || x11.xdestroywindow.window != watchedWindow) return false;
  watchedWindowGone = true;
  return true;
}

}  // namespace window
