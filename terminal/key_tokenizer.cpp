// SPDX-License-Identifier: MIT
#include "terminal/key_tokenizer.h"

#include <algorithm>
#include <utility>

namespace terminal {

namespace {

using Kind = KeyToken::Kind;

constexpr unsigned char kEsc = 0x1B;
// A sequence longer than this is garbage, not a key, and is dropped.
constexpr std::size_t kLongestSequence = 64;

bool isParameterByte(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool isIntermediateByte(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
bool isFinalByte(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}

// Length of the UTF-8 sequence that `lead` starts, 0 when it starts none.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void handOn(TokenSink& sink, Kind kind, char32_t character = 0) {
  KeyToken token;
  token.kind = kind;
  token.character = character;
  sink.token(token);
}

}  // namespace

void KeyTokenizer::feed(std::string_view bytes, TokenSink& sink) {
  // The rest of an overlong sequence, up to its final byte or a byte that breaks it off.
  while (overlong_.active && !bytes.empty()) {
    const auto b = static_cast<unsigned char>(bytes.front());
    if (!overlong_.inIntermediates && isParameterByte(b)) {
    } else if (overlong_.csi && isIntermediateByte(b)) {
      overlong_.inIntermediates = true;
    } else {
      overlong_.active = false;
      if (!isFinalByte(b)) break;
    }
    bytes.remove_prefix(1);
  }
  if (bytes.empty()) return;
  pending_.append(bytes);
  idle_ = std::chrono::milliseconds{0};
  cutAll(sink);
}

void KeyTokenizer::cutAll(TokenSink& sink) {
  while (!pending_.empty() && cutFront(sink) == Step::Done) {
  }
}

KeyTokenizer::Step KeyTokenizer::cutFront(TokenSink& sink) {
  const unsigned char lead = byteAt(0);
  if (lead >= 0x80) return cutUtf8(sink);
  if (lead != kEsc) {
    pending_.erase(0, 1);
    handOn(sink, Kind::Character, lead);
    return Step::Done;
  }

  if (pending_.size() < 2) return Step::NeedMore;
  const unsigned char second = byteAt(1);
  if (second == '[' && pending_.size() >= 3 && byteAt(2) == '[') return cutLinuxFunction(sink);
  if (second == '[' || second == 'O') return cutSequence(sink, second == '[');

  if (second == kEsc || !options_.altPrefix || second >= 0x80) {
    // Esc typed on its own; what follows starts afresh.
    pending_.erase(0, 1);
    handOn(sink, Kind::Escape);
    return Step::Done;
  }
  pending_.erase(0, 2);
  handOn(sink, Kind::EscapeThen, second);
  return Step::Done;
}

KeyTokenizer::Step KeyTokenizer::cutUtf8(TokenSink& sink) {
  const unsigned char lead = byteAt(0);
  const std::size_t length = utf8Length(lead);
  std::size_t have = 1;
  while (have < length && have < pending_.size() && (byteAt(have) & 0xC0) == 0x80) ++have;
  if (length == 0 || (have < length && have < pending_.size())) {
    pending_.erase(0, have);  // not UTF-8: dropped
    return Step::Done;
  }
  if (have < length) return Step::NeedMore;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byteAt(i) & 0x3F);
  pending_.erase(0, length);
  handOn(sink, Kind::Character, c);
  return Step::Done;
}

KeyTokenizer::Step KeyTokenizer::cutLinuxFunction(TokenSink& sink) {
  // Only the Linux console's F1-F5 begin so; any other byte ends the sequence, which is
  // dropped, and that byte is cut afresh.
  if (pending_.size() < 4) return Step::NeedMore;
  const unsigned char final = byteAt(3);
  if (final < 'A' || final > 'E') {
    pending_.erase(0, 3);
    return Step::Done;
  }
  pending_.erase(0, 4);
  KeyToken token;
  token.kind = Kind::LinuxFunction;
  token.final = static_cast<char>(final);
  sink.token(token);
  return Step::Done;
}

KeyTokenizer::Step KeyTokenizer::cutSequence(TokenSink& sink, bool csi) {
  std::size_t i = 2;
  while (i < pending_.size() && isParameterByte(byteAt(i))) ++i;
  const std::size_t paramsEnd = i;
  while (csi && i < pending_.size() && isIntermediateByte(byteAt(i))) ++i;
  if (i == pending_.size()) {
    if (i > kLongestSequence) {
      // Too long for a key: the rest of it is dropped as it arrives, so that what it
      // gives does not depend on how it is cut into reads.
      overlong_ = Overlong{true, csi, i > paramsEnd};
      pending_.clear();
    }
    return Step::NeedMore;
  }
  if (!isFinalByte(byteAt(i))) {
    // Broken off by a byte that has no place in a sequence: what came before is dropped
    // and that byte counts on its own.
    pending_.erase(0, i);
    return Step::Done;
  }
  const std::string sequence = pending_.substr(0, i + 1);
  pending_.erase(0, i + 1);
  if (i > kLongestSequence) return Step::Done;
  KeyToken token;
  token.kind = csi ? Kind::Csi : Kind::Ss3;
  token.parameters = std::string_view(sequence).substr(2, paramsEnd - 2);
  token.final = sequence[i];
  sink.token(token);
  return Step::Done;
}

bool KeyTokenizer::waitingForTimeout() const {
  // Only these are also typed keys (Esc, Esc before '[' or 'O', and that followed by '[');
  // any longer sequence is certainly one and waits for its end, however slowly it arrives.
  return pending_ == "\x1b" || pending_ == "\x1b[" || pending_ == "\x1bO" || pending_ == "\x1b[[";
}

std::chrono::milliseconds KeyTokenizer::timeLeft() const {
  if (!waitingForTimeout()) return std::chrono::milliseconds::max();
  return std::max(options_.escTimeout - idle_, std::chrono::milliseconds{0});
}

void KeyTokenizer::wait(std::chrono::milliseconds elapsed, TokenSink& sink) {
  if (!waitingForTimeout()) return;
  idle_ += elapsed;
  if (idle_ >= options_.escTimeout) settleTimedOut(sink);
}

void KeyTokenizer::settleTimedOut(TokenSink& sink) {
  idle_ = std::chrono::milliseconds{0};
  if (!waitingForTimeout()) return;
  const std::string kept = std::exchange(pending_, {});
  if (kept.size() == 1) {
    handOn(sink, Kind::Escape);
    return;
  }
  const auto second = static_cast<unsigned char>(kept[1]);
  if (options_.altPrefix) {
    handOn(sink, Kind::EscapeThen, second);
  } else {
    handOn(sink, Kind::Escape);
    handOn(sink, Kind::Character, second);
  }
  pending_ = kept.substr(2);
  cutAll(sink);
}

void KeyTokenizer::finish(TokenSink& sink) {
  overlong_ = {};
  settleTimedOut(sink);
  pending_.clear();  // an incomplete sequence or character is no key
}

}  // namespace terminal
