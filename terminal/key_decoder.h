// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends into PC key presses: the tokenizer cuts them into tokens
// as bytes and time allow, the key mapper gives each token its key. A pure function of the
// bytes and of the time that passes between them, so that every path, the lone Esc included,
// runs the same in a test as at a keyboard.

#include <chrono>
#include <string_view>

#include "console/key_press.h"
#include "terminal/key_mapper.h"
#include "terminal/key_tokenizer.h"

namespace terminal {

class KeyDecoder {
 public:
  using Options = KeyTokenizer::Options;

  KeyDecoder() = default;
  explicit KeyDecoder(Options options) : tokenizer_(options) {}

  // Decodes what it can; an incomplete sequence is kept for the next bytes.
  void feed(std::string_view bytes, console::KeySink& sink) {
    Mapping mapping(sink);
    tokenizer_.feed(bytes, mapping);
  }
  // `elapsed` has passed with no byte arriving: a kept Esc may be settled (KeyTokenizer::wait).
  void wait(std::chrono::milliseconds elapsed, console::KeySink& sink) {
    Mapping mapping(sink);
    tokenizer_.wait(elapsed, mapping);
  }
  // No byte will ever follow: a kept Esc is settled as by the timeout, anything else kept
  // is dropped.
  void finish(console::KeySink& sink) {
    Mapping mapping(sink);
    tokenizer_.finish(mapping);
  }

  bool waitingForTimeout() const { return tokenizer_.waitingForTimeout(); }
  std::chrono::milliseconds timeLeft() const { return tokenizer_.timeLeft(); }

 private:
  class Mapping final : public TokenSink {
   public:
    explicit Mapping(console::KeySink& sink) : sink_(sink) {}
    void token(const KeyToken& token) override { mapToken(token, sink_); }

   private:
    console::KeySink& sink_;
  };

  KeyTokenizer tokenizer_;
};

}  // namespace terminal
