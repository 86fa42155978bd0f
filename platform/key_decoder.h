#pragma once
// Turns the bytes a terminal sends into PC key presses: characters, the extended codes of the
// function and cursor keys (with Shift, Ctrl and Alt), Alt+letter, and the Ctrl-Break key.
// A pure function of the bytes and of the time that passes between them, so that every path,
// the lone Esc included, runs the same in a test as at a keyboard.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_press.h"

namespace platform {

class KeyDecoder {
 public:
  struct Options {
    // Esc followed by a key means Alt+key (terminals send Alt that way). Without it, as for a
    // scripted input, Esc followed by a key is those two keys.
    bool altPrefix = true;
    // How long an Esc, or the start of a sequence that could still be Alt+key, waits for the
    // rest before it counts as typed on its own.
    std::chrono::milliseconds escTimeout{40};
  };

  KeyDecoder() = default;
  explicit KeyDecoder(Options options) : options_(options) {}

  // Decodes what it can; an incomplete sequence is kept for the next bytes.
  void feed(std::string_view bytes, console::KeySink& sink);
  // `elapsed` has passed with no byte arriving. Once the Esc timeout is reached a kept Esc
  // becomes the Esc key (a kept Esc [ or Esc O, Alt+[ or Alt+O). A longer incomplete
  // sequence is certainly no typed key and keeps waiting for its end.
  void wait(std::chrono::milliseconds elapsed, console::KeySink& sink);
  // No byte will ever follow: a kept Esc is settled as by the timeout, anything else kept
  // is dropped.
  void finish(console::KeySink& sink);

  // Whether bytes are kept that the timeout may still settle.
  bool waitingForTimeout() const { return !pending_.empty() && pendingHasTimeout(); }
  // Time left until the kept bytes are settled by the timeout.
  std::chrono::milliseconds timeLeft() const;

 private:
  enum class Step { Done, NeedMore };
  // Decodes the front of `pending_`: removes what it consumed, or asks for more bytes.
  Step decodeFront(console::KeySink& sink);
  void settleTimedOut(console::KeySink& sink);
  bool pendingHasTimeout() const;

  // An escape sequence too long for any key, whose end is still to come.
  struct Overlong {
    bool active = false;
    bool csi = false;              // CSI (else SS3): intermediate bytes may follow
    bool inIntermediates = false;  // past its parameter bytes
  };

  Options options_;
  std::string pending_;  // bytes of a sequence not yet complete
  Overlong overlong_;
  std::chrono::milliseconds idle_{0};  // time since the last byte while `pending_` is kept
};

}  // namespace platform
