// SPDX-License-Identifier: MIT
#pragma once
// The console's platform for scripted use, when standard input is no terminal: keys are the
// bytes of the input, and each page of the screen is written out as plain text.

#include <deque>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "terminal/key_decoder.h"

namespace terminal {

// The 25 rows of a page as UTF-8 text, trailing blanks cut, each ended by a line feed.
std::string pageText(const console::ScreenState& screen);

class StreamPlatform final : public console::Platform {
 public:
  StreamPlatform(int inputFd, int outputFd);

  void enterTextMode() override {}
  void present(const console::ScreenState&) override {}
  // A page is complete when it is cleared; an empty page is not written.
  void beforeClear(const console::ScreenState& screen) override;
  void leaveTextMode(const console::ScreenState& last) override;
  void beep() override {}
  // A break takes effect only once every key before it has been taken, as if the keys had been
  // typed one at a time: it waits for the next call when keys went before it in this one (the
  // console asks for keys only when it has taken all it was given).
  void collectKeys(console::KeySink& sink) override;
  void pause(console::KeySink&, std::chrono::milliseconds) override {}

 private:
  void writePage(const console::ScreenState& screen);
  // A script's lines end as its files do: "\r", "\n" and "\r\n" are each one Enter.
  std::string withEnterForLineEnds(std::string_view bytes);
  // Hands on what was decoded, up to a break that keys went before; true when it gave any.
  bool deliverDecoded(console::KeySink& sink);

  // A key press, or the break when `isBreak`.
  struct Decoded {
    bool isBreak = false;
    console::KeyPress key;
  };
  class Recorder;

  int inputFd_;
  int outputFd_;
  // No timing on a script: Esc and a key after it are two keys.
  KeyDecoder decoder_{KeyDecoder::Options{false, std::chrono::milliseconds{0}}};
  std::deque<Decoded> decoded_;  // decoded from the input, not yet handed on
  bool afterCarriageReturn_ = false;
  bool ended_ = false;
  bool pageWritten_ = false;
};

}  // namespace terminal
