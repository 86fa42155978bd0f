// SPDX-License-Identifier: MIT
// The terminal key decoder on arbitrary bytes. Input: an options byte (bit 0: Esc as the Alt
// prefix; the other bits: the Esc timeout in milliseconds), a byte that seeds how the bytes
// are split into reads and how long the gaps between them are, then the bytes.
//
// Checked: every key is a valid key string; no read makes more keys than it has bytes; the
// keys do not depend on how the bytes are split into reads when no time passes between them;
// a kept Esc is settled once its time is up.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_press.h"
#include "fuzz/scripted_platform.h"
#include "terminal/key_decoder.h"

using namespace std::chrono_literals;

namespace {

class CheckingSink final : public console::KeySink {
 public:
  std::vector<console::KeyPress> keys;  // a break request is kept as the invalid {0, 0}
  void pressKey(console::KeyPress key) override {
    FUZZ_REQUIRE((key.length == 1 || key.length == 2) && key.code != 0);
    FUZZ_REQUIRE(key.keyString().size() == key.length);
    keys.push_back(key);
  }
  void pressBreak() override { keys.push_back({}); }
  void endOfInput() override { FUZZ_REQUIRE(false); }  // the platform's to say, not the decoder's
};

// A small generator, so that one input byte gives a whole pattern of reads.
class Splitter {
 public:
  explicit Splitter(std::uint8_t seed) : state_(seed * 2654435761u + 1) {}
  std::size_t next(std::size_t limit) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % limit;
  }

 private:
  std::uint32_t state_;
};

std::vector<console::KeyPress> decodeInReads(const terminal::KeyDecoder::Options& options,
                                             std::string_view bytes,
                                             const std::vector<std::size_t>& readLengths) {
  terminal::KeyDecoder decoder(options);
  CheckingSink sink;
  std::size_t at = 0;
  for (const std::size_t length : readLengths) {
    decoder.feed(bytes.substr(at, length), sink);
    at += length;
    FUZZ_REQUIRE(sink.keys.size() <= at);
  }
  decoder.finish(sink);
  FUZZ_REQUIRE(sink.keys.size() <= bytes.size());
  return sink.keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const terminal::KeyDecoder::Options options{(data[0] & 1) != 0,
                                              std::chrono::milliseconds(data[0] >> 1)};
  Splitter splitter(data[1]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const auto whole = decodeInReads(options, bytes, {bytes.size()});
  const auto byteByByte = decodeInReads(options, bytes, std::vector<std::size_t>(bytes.size(), 1));
  FUZZ_REQUIRE(byteByByte == whole);
  std::vector<std::size_t> reads;
  for (std::size_t left = bytes.size(); left > 0;) {
    const std::size_t length = 1 + splitter.next(std::min<std::size_t>(left, 16));
    reads.push_back(length);
    left -= length;
  }
  FUZZ_REQUIRE(decodeInReads(options, bytes, reads) == whole);

  // The same reads with time between them: the keys may differ (a lone Esc settles), but
  // they stay valid, and a kept Esc is settled exactly when its time is up.
  terminal::KeyDecoder decoder(options);
  CheckingSink sink;
  std::size_t at = 0;
  for (const std::size_t length : reads) {
    decoder.feed(bytes.substr(at, length), sink);
    at += length;
    if (decoder.waitingForTimeout()) {
      const auto left = decoder.timeLeft();
      FUZZ_REQUIRE(left >= 0ms && left <= options.escTimeout);
      const auto gap = std::chrono::milliseconds(splitter.next(2 * options.escTimeout.count() + 2));
      decoder.wait(gap, sink);
      FUZZ_REQUIRE(decoder.waitingForTimeout() == (gap < left));
    } else {
      FUZZ_REQUIRE(decoder.timeLeft() == std::chrono::milliseconds::max());
      decoder.wait(std::chrono::milliseconds(splitter.next(100)), sink);
    }
    FUZZ_REQUIRE(sink.keys.size() <= at);
  }
  decoder.finish(sink);
  FUZZ_REQUIRE(!decoder.waitingForTimeout());
  return 0;
}
