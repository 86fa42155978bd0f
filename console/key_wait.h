// SPDX-License-Identifier: MIT
#pragma once
// The one key wait of the console, and the key it gives the application.

#include <functional>
#include <string>

#include "console/console.h"

namespace console {

// Whether a break request ends a key wait at once (the line editor's) or is left for
// readKey, which acts on it when the next key comes (the application's waits).
enum class BreakAtWait { LeftForTheNextKey, EndsAtOnce };
// Called with true just before a key wait sleeps and with false once it is over (a key is
// queued, or the program is about to end): the line editor shows its cursor this way.
using WhileWaiting = std::function<void(bool waiting)>;

// The one key wait: returns once a key press is queued. While none is, it presents the
// picture and sleeps in the platform until something arrives; it never wakes on a timer.
// An input that can never deliver another key ends the program as the break does.
void awaitKeyPress(Console& console, BreakAtWait breakAtWait = BreakAtWait::LeftForTheNextKey,
                   const WhileWaiting& whileWaiting = {});
// The oldest queued key press as a key string, or "" at once when none is queued. A pending
// break request is acted on (the program ends) when a key is queued.
std::string readKey(Console& console);

}  // namespace console
