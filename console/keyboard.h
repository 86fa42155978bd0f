// SPDX-License-Identifier: MIT
#pragma once
// The keyboard side of the console: the bounded key queue, the break request, and the two
// string operations with which the application classifies a key.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "console/key_press.h"

namespace console {

struct Console;

// Room for a long paste into an entry line and then some; a key press that finds the queue
// full is dropped, so nothing grows however much is typed ahead.
inline constexpr std::size_t kKeyQueueCapacity = 1024;

class Keyboard final : public KeySink {
 public:
  void pressKey(KeyPress key) override;
  void pressBreak() override { breakRequested_ = true; }
  void endOfInput() override { inputEnded_ = true; }

  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  KeyPress take();  // the oldest key press; the queue must not be empty
  void discardAll() { count_ = 0; }

  bool breakRequested() const { return breakRequested_; }
  void clearBreak() { breakRequested_ = false; }
  bool inputEnded() const { return inputEnded_; }

 private:
  std::array<KeyPress, kKeyQueueCapacity> ring_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool breakRequested_ = false;
  bool inputEnded_ = false;
};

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

// a-z and the seven accented small letters of code page 437 become capitals.
std::string upperCase(std::string_view text);

enum class Ordering { Less, Equal, Greater };
// Unsigned bytes in order; on a common prefix the shorter string is the lesser.
Ordering compareStrings(std::string_view a, std::string_view b);

// Acts on the break request: clears it, discards the type-ahead and ends the program as its
// normal end does. Returns only when no break is pending (or no key can ever come).
void actOnBreakRequest(Console& console);

}  // namespace console
