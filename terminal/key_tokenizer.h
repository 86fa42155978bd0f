// SPDX-License-Identifier: MIT
#pragma once
// Cuts the bytes a terminal sends into tokens: a character, Esc on its own, Esc before a
// byte, and the CSI and SS3 sequences with their parameter bytes and final byte. It knows
// nothing of which key a token stands for (that is the key mapper's job), only where one
// token ends: it keeps an incomplete one until more bytes or enough time have passed, and
// drops whatever is no token at all. A pure function of the bytes and of the time between
// them.

#include <chrono>
#include <string>
#include <string_view>

namespace terminal {

struct KeyToken {
  enum class Kind {
    Character,      // `character`: a byte below 0x80 other than Esc, or a UTF-8 character
    Escape,         // Esc on its own
    EscapeThen,     // Esc and then the byte `character` (below 0x80): how terminals send Alt
    Csi,            // ESC [ `parameters` (intermediate bytes dropped) `final`
    Ss3,            // ESC O `parameters` `final`
    LinuxFunction,  // ESC [ [ `final`, with `final` 'A' to 'E': the Linux console's F1-F5
  };
  Kind kind = Kind::Character;
  char32_t character = 0;
  std::string_view parameters;  // valid only while the token is handed on
  char final = 0;
};

class TokenSink {
 public:
  virtual ~TokenSink() = default;
  virtual void token(const KeyToken& token) = 0;
};

class KeyTokenizer {
 public:
  struct Options {
    // Esc followed by a byte is the token EscapeThen (terminals send Alt that way). Without
    // it, as for a scripted input, Esc followed by a byte is two tokens.
    bool altPrefix = true;
    // How long an Esc, or the start of a sequence that could still be Esc before a byte,
    // waits for the rest before it is settled as it stands.
    std::chrono::milliseconds escTimeout{40};
  };

  KeyTokenizer() = default;
  explicit KeyTokenizer(Options options) : options_(options) {}

  // Hands on every token the bytes complete; an incomplete one is kept for the next bytes.
  void feed(std::string_view bytes, TokenSink& sink);
  // `elapsed` has passed with no byte arriving. Once the Esc timeout is reached, kept bytes
  // that can be settled are: Esc alone, Esc before '[' or 'O' ("ESC [ [" is Esc before '['
  // and then '['). A longer incomplete sequence is certainly no typed key and keeps waiting
  // for its end.
  void wait(std::chrono::milliseconds elapsed, TokenSink& sink);
  // No byte will ever follow: kept bytes are settled as by the timeout where they can be,
  // anything else kept is dropped.
  void finish(TokenSink& sink);

  // Whether bytes are kept that the timeout may still settle.
  bool waitingForTimeout() const;
  // Time left until the kept bytes are settled by the timeout.
  std::chrono::milliseconds timeLeft() const;

 private:
  enum class Step { Done, NeedMore };
  // Cuts the token at the front of `pending_`: removes what it consumed, or asks for more.
  Step cutFront(TokenSink& sink);
  Step cutUtf8(TokenSink& sink);
  // Esc [ [ and a letter: the Linux console's F1-F5.
  Step cutLinuxFunction(TokenSink& sink);
  // Esc [ (csi) or Esc O, parameters, intermediates and a final byte.
  Step cutSequence(TokenSink& sink, bool csi);
  unsigned char byteAt(std::size_t i) const { return static_cast<unsigned char>(pending_[i]); }
  // Cuts the tokens of `pending_` until it is empty or incomplete.
  void cutAll(TokenSink& sink);
  void settleTimedOut(TokenSink& sink);

  // An escape sequence too long for any key, whose end is still to come.
  struct Overlong {
    bool active = false;
    bool csi = false;              // CSI (else SS3): intermediate bytes may follow
    bool inIntermediates = false;  // past its parameter bytes
  };

  Options options_;
  std::string pending_;  // bytes of a token not yet complete
  Overlong overlong_;
  std::chrono::milliseconds idle_{0};  // time since the last byte while `pending_` is kept
};

}  // namespace terminal
