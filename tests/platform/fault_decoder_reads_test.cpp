// What the key decoder makes of terminal bytes must not depend on how the terminal's bytes
// are cut into reads when no time passes between them (found by the key decoder's fuzzer).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

class KeyRecorder final : public console::KeySink {
 public:
  std::string keys;  // each key string, as typed, one after the other
  void pressKey(console::KeyPress key) override { keys += key.keyString(); }
  void pressBreak() override { keys += "<break>"; }
  void endOfInput() override {}
};

std::string decodeWhole(std::string_view bytes) {
  platform::KeyDecoder decoder;
  KeyRecorder sink;
  decoder.feed(bytes, sink);
  decoder.finish(sink);
  return sink.keys;
}

std::string decodeByteByByte(std::string_view bytes) {
  platform::KeyDecoder decoder;
  KeyRecorder sink;
  for (char byte : bytes) decoder.feed(std::string_view(&byte, 1), sink);
  decoder.finish(sink);
  return sink.keys;
}

TEST(FaultDecoderReads, AnOverlongSequenceGivesTheSameKeysHoweverItIsRead) {
  // A control sequence far longer than any key, arriving in small reads: past its length
  // limit the rest of its parameter bytes must not turn into typed digits.
  for (const std::string& bytes :
       {"\x1b[" + std::string(70, '1') + "A", "\x1b[;" + std::string(80, '"') + "~5"}) {
    const std::string whole = decodeWhole(bytes);
    const std::string split = decodeByteByByte(bytes);
    EXPECT_EQ(split, whole) << bytes.size() << " bytes";
    EXPECT_EQ(split.find_first_of("1\""), std::string::npos) << split;
  }
}

}  // namespace
