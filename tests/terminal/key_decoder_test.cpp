// SPDX-License-Identifier: MIT
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Writes what arrives as text: a printable character as itself, other character codes as
// <n>, extended codes as [n], the break request as BREAK, the end of input as END.
class RecordingSink final : public console::KeySink {
 public:
  std::string keys;
  void pressKey(console::KeyPress key) override {
    if (key.length == 2) {
      keys += "[" + std::to_string(key.code) + "]";
    } else if (key.code >= 32 && key.code < 127) {
      keys += static_cast<char>(key.code);
    } else {
      keys += "<" + std::to_string(key.code) + ">";
    }
  }
  void pressBreak() override { keys += "BREAK"; }
  void endOfInput() override { keys += "END"; }
};

std::string decodeAll(std::string_view bytes) {
  terminal::KeyDecoder decoder;
  RecordingSink sink;
  decoder.feed(bytes, sink);
  decoder.finish(sink);
  return sink.keys;
}

struct Case {
  const char* bytes;
  const char* keys;
};

void expectTable(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.keys) << "bytes: " << c.bytes;
}

TEST(KeyDecoder, PlainBytesAndControlKeys) {
  expectTable({
      {"p100", "p100"},
      {"\r", "<13>"},
      {"\x7f", "<8>"},  // Backspace of most terminals
      {"\x08", "<8>"},  // Backspace of the others (and Ctrl-H)
      {"\x03", "<3>"},  // Ctrl-C is a key
      {"\x1a\x13\x11", "<26><19><17>"},
      {"\t\n", "<9><10>"},
      {"\x1c", "BREAK"},  // Ctrl-\ stands for Ctrl-Break
  });
  EXPECT_EQ(decodeAll(std::string_view("\0", 1)), "[3]");  // Ctrl-@: no character code
}

TEST(KeyDecoder, TypedUnicodeBecomesCodePage437) {
  expectTable({
      {"\xc3\xa4", "<132>"},      // ä
      {"\xc3\x91", "<165>"},      // Ñ
      {"\xe2\x95\x90", "<205>"},  // ═
      {"\xe2\x82\xac", ""},       // € has no code-page-437 byte
      {"\xa4x", "x"},             // a stray continuation byte is dropped
      {"\xc3x", "x"},             // so is a lead byte without its continuation
  });
}

TEST(KeyDecoder, CursorAndEditingKeysOfEachTerminal) {
  expectTable({
      // xterm, VTE, kitty, alacritty, tmux in normal and in application cursor mode
      {"\x1b[A\x1b[B\x1b[C\x1b[D", "[72][80][77][75]"},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", "[72][80][77][75]"},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", "[71][79][71][79]"},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "[82][83][73][81]"},
      // the Linux console, tmux and rxvt: Home and End as 1~ 4~ and 7~ 8~
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", "[71][79][71][79]"},
  });
}

TEST(KeyDecoder, FunctionKeysOfEachTerminal) {
  expectTable({
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", "[59][60][61][62]"},                      // xterm F1-F4
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "[59][60][61][62][63]"},  // rxvt, tmux
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "[64][65][66][67][68]"},
      {"\x1b[23~\x1b[24~", "[133][134]"},
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "[59][60][61][62][63]"},  // the Linux console
      {"\x1b[P\x1b[S", "[59][62]"},                                     // kitty F1, F4
  });
}

TEST(KeyDecoder, ModifiersGiveThePcCodesOfTheCombination) {
  expectTable({
      {"\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D", "[141][145][116][115]"},  // Ctrl+arrows
      {"\x1b[1;3A\x1b[1;3D", "[152][155]"},                              // Alt+arrows
      {"\x1b[1;2A", "[72]"},  // Shift with a grey key gives the plain code
      {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", "[119][117][132][118]"},
      {"\x1b[3;5~\x1b[2;3~", "[147][162]"},
      {"\x1b[1;2P\x1b[15;5~\x1b[21;3~", "[84][98][113]"},  // Shift+F1, Ctrl+F5, Alt+F10
      {"\x1b[23;2~\x1b[24;5~\x1b[24;3~", "[135][138][140]"},
      {"\x1bO5P\x1bO1;5Q", "[94][95]"},  // older xterms' Ctrl+F1, Ctrl+F2
      {"\x1b[1;7A", "[152]"},            // Ctrl+Alt: Alt wins
      {"\x1b[Z", "[15]"},                // Shift+Tab
      {"\x1b[11^\x1b[3@", "[94][147]"},  // rxvt: Ctrl+F1, Ctrl+Shift+Delete
      {"\x1bOa\x1b[b", "[141][80]"},     // rxvt: Ctrl+Up, Shift+Down
  });
}

TEST(KeyDecoder, AltWithCharacterKeys) {
  expectTable({
      {"\x1bx\x1bX", "[45][45]"},
      {"\x1bq\x1bm\x1b"
       "1\x1b"
       "0",
       "[16][50][120][129]"},
      {"\x1b\r\x1b\x7f", "[28][14]"},
      {"\x1b!", ""},  // no PC code for it: dropped, not typed
  });
}

TEST(KeyDecoder, KittyKeyboardProtocol) {
  expectTable({
      {"\x1b[27u", "<27>"},
      {"\x1b[99;5u", "<3>"},                               // Ctrl-C
      {"\x1b[92;5u", "BREAK"},                             // Ctrl-\ as well
      {"\x1b[57362;5u", "BREAK"},                          // Ctrl+Pause
      {"\x1b[57359;5u", "BREAK"},                          // Ctrl+Scroll Lock shares its key
      {"\x1b[57362u\x1b[57362;6u\x1b[57362;7u", ""},       // Pause, with Shift, with Alt
      {"\x1b[57362;69u", "BREAK"},                         // Caps Lock does not matter
      {"\x1b[97;3u\x1b[13;5u\x1b[9;2u", "[30]<10>[15]"},   // Alt+A, Ctrl+Enter, Shift+Tab
      {"\x1b[57400u\x1b[57414u\x1b[57419u", "1<13>[72]"},  // keypad 1, Enter, Up
      {"\x1b[57376u", ""},                                 // F13: no PC key
      {"\x1b[27;5;99~", "<3>"},                            // xterm's modifyOtherKeys
  });
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  expectTable({
      {"\x1b[200~5\x1b[201~", "5"},      // bracketed paste marks
      {"\x1b[I\x1b[O\x1b[E\x1bOE", ""},  // focus reports, keypad 5
      {"\x1b[?1;2c\x1b[99~", ""},        // a device answer, an unused code
      {"\x1b[1;2;3;4;5;6x7", "7"},
      {"\x1b[12\r", "<13>"},  // broken off: the byte that breaks it counts on its own
  });
}

TEST(KeyDecoder, EscBracketBracketBeginsOnlyTheLinuxConsolesFunctionKeys) {
  // Any byte but A-E ends it: the three bytes are dropped and that byte is a key of its own.
  expectTable({
      {"\x1b[[\r", "<13>"},
      {"\x1b[[F7", "F7"},
      {"\x1b[[1", "1"},
      {"\x1b[[\x1b[A", "[72]"},
      {"\x1b[[\x1c", "BREAK"},
      {"\x1b[[a", "a"},
  });
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
  const std::vector<std::vector<std::string>> reads = {
      {"\x1b", "[", "A"}, {"\x1b[1;", "5", "A"}, {"\x1b[", "[", "A"},
      {"\x1bO", "P"},     {"\xe2\x95", "\x90"},
  };
  const std::vector<std::string> expected = {"[72]", "[141]", "[59]", "[59]", "<205>"};
  for (std::size_t i = 0; i < reads.size(); ++i) {
    terminal::KeyDecoder decoder;
    RecordingSink sink;
    for (const std::string& part : reads[i]) {
      decoder.feed(part, sink);
      decoder.wait(10ms, sink);  // a gap shorter than the Esc timeout between the parts
    }
    EXPECT_EQ(sink.keys, expected[i]) << "case " << i;
  }
}

TEST(KeyDecoder, LoneEscIsSettledByTheTimeout) {
  terminal::KeyDecoder decoder(terminal::KeyDecoder::Options{true, 40ms});
  RecordingSink sink;
  decoder.feed("\x1b", sink);
  EXPECT_TRUE(decoder.waitingForTimeout());
  EXPECT_EQ(decoder.timeLeft(), 40ms);
  decoder.wait(25ms, sink);
  EXPECT_EQ(sink.keys, "");
  EXPECT_EQ(decoder.timeLeft(), 15ms);
  decoder.wait(15ms, sink);
  EXPECT_EQ(sink.keys, "<27>");
  EXPECT_FALSE(decoder.waitingForTimeout());
  // A key typed after the timeout is a key of its own, not Alt+key.
  decoder.feed("x", sink);
  EXPECT_EQ(sink.keys, "<27>x");
}

TEST(KeyDecoder, TimeoutSettlesOnlyWhatCanBeAKey) {
  terminal::KeyDecoder decoder;
  RecordingSink sink;
  decoder.feed("\x1b[", sink);  // Alt+[ unless more follows
  decoder.wait(1s, sink);
  decoder.feed("\x1bO", sink);  // Alt+O (Alt+Shift+O) likewise
  decoder.wait(1s, sink);
  EXPECT_EQ(sink.keys, "[26][24]");
  // Esc [ [ that no letter follows in time was typed: Alt+[ and then [.
  decoder.feed("\x1b[[", sink);
  EXPECT_TRUE(decoder.waitingForTimeout());
  decoder.wait(1s, sink);
  EXPECT_EQ(sink.keys, "[26][24][26][");
  EXPECT_FALSE(decoder.waitingForTimeout());
  sink.keys = "[26][24]";
  // A sequence that has begun its parameters is certainly one: a slow link does not turn
  // its end into typed characters.
  decoder.feed("\x1b[1;5", sink);
  EXPECT_FALSE(decoder.waitingForTimeout());
  decoder.wait(1s, sink);
  decoder.feed("A", sink);
  EXPECT_EQ(sink.keys, "[26][24][141]");
  // Esc Esc: the first is a key at once, the second waits.
  decoder.feed("\x1b\x1b", sink);
  EXPECT_EQ(sink.keys, "[26][24][141]<27>");
  decoder.wait(1s, sink);
  EXPECT_EQ(sink.keys, "[26][24][141]<27><27>");
}

TEST(KeyDecoder, WithoutAltPrefixEscIsAlwaysAKeyOfItsOwn) {
  // As for a scripted input: no timing, so Esc then a key is two keys; sequences still work.
  terminal::KeyDecoder decoder(terminal::KeyDecoder::Options{false, 40ms});
  RecordingSink sink;
  decoder.feed(
      "12\x1b"
      "5\x1b[D\x1b",
      sink);
  EXPECT_EQ(sink.keys, "12<27>5[75]");
  decoder.finish(sink);
  EXPECT_EQ(sink.keys, "12<27>5[75]<27>");
}

TEST(KeyDecoder, EndOfInputDropsAnIncompleteSequence) {
  EXPECT_EQ(decodeAll("5\x1b[1;"), "5");
  EXPECT_EQ(decodeAll("5\xe2\x95"), "5");
  EXPECT_EQ(decodeAll("5\x1b"), "5<27>");
}

TEST(KeyDecoder, OverlongSequenceIsDroppedUpToItsEnd) {
  // Far longer than any key: dropped with its final byte, whether it arrives in one read or
  // after its length limit has been passed; a byte that breaks it off still counts.
  EXPECT_EQ(decodeAll("\x1b[" + std::string(100, '1') + "A7"), "7");
  terminal::KeyDecoder decoder;
  RecordingSink sink;
  decoder.feed("\x1b[" + std::string(100, '1'), sink);
  decoder.feed("2;3", sink);
  decoder.feed("A7", sink);
  decoder.feed("\x1b[" + std::string(100, '1') + "\r8", sink);
  EXPECT_EQ(sink.keys, "7<13>8");
}

TEST(KeyDecoder, OverlongSequenceGivesTheSameKeysHoweverItIsRead) {
  // Past its length limit, the rest of a long sequence arriving in small reads must not turn
  // into typed digits (found by the fuzzer).
  for (const std::string& bytes :
       {"\x1b[" + std::string(70, '1') + "A", "\x1b[;" + std::string(80, '"') + "~5"}) {
    terminal::KeyDecoder decoder;
    RecordingSink sink;
    for (char byte : bytes) decoder.feed(std::string_view(&byte, 1), sink);
    decoder.finish(sink);
    EXPECT_EQ(sink.keys, decodeAll(bytes)) << bytes.size() << " bytes";
    EXPECT_EQ(sink.keys.find_first_of("1\""), std::string::npos) << sink.keys;
  }
}

}  // namespace
