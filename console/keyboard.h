// SPDX-License-Identifier: MIT
#pragma once
// The keyboard side of the console: the bounded key queue, the break request, and the two
// string operations with which the application classifies a key. The wait for a key is in
// console/key_wait.h.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/key_press.h"

namespace console {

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

// a-z and the seven accented small letters of code page 437 become capitals.
std::string upperCase(std::string_view text);

}  // namespace console
