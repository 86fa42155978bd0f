#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "console/code_page_437.h"
#include "console/pc_keys.h"

namespace platform {

using console::KeyPress;
using console::KeySink;

namespace {

constexpr unsigned char kEsc = 0x1B;
// A sequence longer than this is garbage, not a key, and is dropped.
constexpr std::size_t kLongestSequence = 64;

using console::pc_keys::Modifiers;
using console::pc_keys::namedKey;
using Named = console::pc_keys::NamedKey;
using console::pc_keys::altCharacter;
using console::pc_keys::functionKey;

// The modifier parameter of a sequence: 1 + Shift 1 + Alt 2 + Ctrl 4 (+ others not used).
Modifiers modifiersOfParameter(int parameter) {
  const int bits = parameter > 0 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// The code-page-437 byte of a Unicode character typed, if it has one.
std::optional<std::uint8_t> codePage437Byte(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<std::uint8_t>(c);
  const auto* begin = console::kCodePage437.begin() + 128;
  const auto* found = std::find(begin, console::kCodePage437.end(), c);
  if (found == console::kCodePage437.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - console::kCodePage437.begin());
}

// What one control byte or ASCII byte typed on its own means.
void pressByte(unsigned char b, KeySink& sink) {
  if (b == console::pc_keys::kBreakByte) {
    sink.pressBreak();  // Ctrl-\ stands for Ctrl-Break
  } else if (b == 127) {
    sink.pressKey(KeyPress::character(console::pc_keys::kBackspace));  // most terminals' Backspace
  } else {
    sink.pressKey(b < 32 ? console::pc_keys::controlByteKey(b) : KeyPress::character(b));
  }
}

// Ctrl with a character key: the control codes, NUL as an extended code, Ctrl-\ as the break.
void pressCtrlCharacter(char32_t c, KeySink& sink) {
  if (auto byte = console::pc_keys::ctrlCharacterByte(c)) pressByte(*byte, sink);
}

// kitty's codes of the keys with no Unicode character, as far as a PC has them.
constexpr char32_t kKittyScrollLock = 57359;
constexpr char32_t kKittyPause = 57362;
constexpr char32_t kKittyKeypadFirst = 57399;  // KP_0 .. KP_9, then the operators
constexpr char32_t kKittyKeypadLast = 57426;
constexpr char32_t kKittyPrivateFirst = 57344;

// A key reported by its Unicode code (kitty's CSI code ; modifiers u, and xterm's
// CSI 27 ; modifiers ; code ~), with its modifiers.
void pressCodedKey(char32_t code, Modifiers mods, KeySink& sink) {
  switch (code) {
    case 27:
      sink.pressKey(console::pc_keys::escapeKey(mods));
      return;
    case 13:
      sink.pressKey(console::pc_keys::enterKey(mods));
      return;
    case 9:
      sink.pressKey(console::pc_keys::tabKey(mods));
      return;
    case 8:
    case 127:
      sink.pressKey(console::pc_keys::backspaceKey(mods));
      return;
    case kKittyPause:
    case kKittyScrollLock:
      if (console::pc_keys::breaksWith(mods)) sink.pressBreak();
      return;
    default:
      break;
  }
  if (code >= kKittyKeypadFirst && code <= kKittyKeypadLast) {
    static constexpr std::array<char, 17> kKeypadCharacters = {
        '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '/', '*', '-', '+', 13, '='};
    static constexpr std::array<Named, 10> kKeypadNamed = {
        Named::Left,     Named::Right, Named::Up,  Named::Down,   Named::PageUp,
        Named::PageDown, Named::Home,  Named::End, Named::Insert, Named::Delete};
    const std::size_t index = code - kKittyKeypadFirst;
    if (index < kKeypadCharacters.size()) {
      pressCodedKey(static_cast<unsigned char>(kKeypadCharacters[index]), mods, sink);
    } else if (index >= 18 && index - 18 < kKeypadNamed.size()) {
      sink.pressKey(namedKey(kKeypadNamed[index - 18], mods));
    }
    return;
  }
  if (code >= kKittyPrivateFirst && code < 0xF8FF) return;  // other functional keys
  if (mods.alt) {
    if (auto key = altCharacter(code)) sink.pressKey(*key);
    return;
  }
  if (mods.ctrl) {
    pressCtrlCharacter(code, sink);
    return;
  }
  if (code < 32) {
    pressByte(static_cast<unsigned char>(code), sink);
  } else if (auto byte = codePage437Byte(code)) {
    sink.pressKey(KeyPress::character(*byte));
  }
}

// The numeric parameters of a sequence, "1;5" → {1, 5}; an empty one is 0. Sub-parameters
// after ':' are ignored.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> result{0};
  bool inSubParameter = false;
  for (char c : text) {
    if (c == ';') {
      result.push_back(0);
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter) {
      int& value = result.back();
      value = std::min(value * 10 + (c - '0'), 1'000'000);
    }
  }
  return result;
}

int parameterOr(const std::vector<int>& p, std::size_t index, int fallback) {
  return index < p.size() && p[index] != 0 ? p[index] : fallback;
}

// CSI n ~ with the codes of xterm, VTE, kitty, rxvt and the Linux console.
std::optional<Named> tildeKey(int code) {
  switch (code) {
    case 1:
    case 7:
      return Named::Home;
    case 2:
      return Named::Insert;
    case 3:
      return Named::Delete;
    case 4:
    case 8:
      return Named::End;
    case 5:
      return Named::PageUp;
    case 6:
      return Named::PageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return functionKey(code - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return functionKey(code - 11);
    case 23:
    case 24:
      return functionKey(code - 12);
    default:
      return std::nullopt;
  }
}

// The final letter of CSI or SS3 for the cursor keys, Home, End and F1-F4.
std::optional<Named> letterKey(char final) {
  switch (final) {
    case 'A':
      return Named::Up;
    case 'B':
      return Named::Down;
    case 'C':
      return Named::Right;
    case 'D':
      return Named::Left;
    case 'H':
      return Named::Home;
    case 'F':
      return Named::End;
    case 'P':
      return Named::F1;
    case 'Q':
      return functionKey(2);
    case 'R':
      return functionKey(3);
    case 'S':
      return functionKey(4);
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case finals for the cursor keys with Shift (CSI) or Ctrl (SS3).
std::optional<Named> rxvtArrow(char final) {
  switch (final) {
    case 'a':
      return Named::Up;
    case 'b':
      return Named::Down;
    case 'c':
      return Named::Right;
    case 'd':
      return Named::Left;
    default:
      return std::nullopt;
  }
}

void pressCsi(std::string_view params, char final, KeySink& sink) {
  // Private parameter strings (answers to queries, which the program never asks) are no keys.
  if (!params.empty() && params.front() >= '<' && params.front() <= '?') return;
  const std::vector<int> p = parameters(params);
  const Modifiers mods = modifiersOfParameter(parameterOr(p, 1, 1));
  if (auto key = letterKey(final)) {
    sink.pressKey(namedKey(*key, mods));
    return;
  }
  if (auto key = rxvtArrow(final)) {
    sink.pressKey(namedKey(*key, {}));
    return;
  }
  switch (final) {
    case '~':
    case '^':
    case '@': {
      if (p[0] == 27 && final == '~') {  // xterm's modifyOtherKeys
        pressCodedKey(static_cast<char32_t>(parameterOr(p, 2, 0)), mods, sink);
        return;
      }
      // rxvt says Ctrl by the final ^ and Ctrl+Shift by @ (its Shift final $ is an
      // intermediate byte of ECMA-48 and cannot be told from one).
      const Modifiers withFinal = final == '^'   ? Modifiers{false, false, true}
                                  : final == '@' ? Modifiers{true, false, true}
                                                 : mods;
      if (auto key = tildeKey(p[0])) sink.pressKey(namedKey(*key, withFinal));
      return;
    }
    case 'u':
      pressCodedKey(static_cast<char32_t>(p[0]), mods, sink);
      return;
    case 'Z':
      sink.pressKey(console::pc_keys::tabKey({.shift = true}));
      return;
    default:
      return;  // keypad 5, focus reports and everything unknown: no key
  }
}

void pressSs3(std::string_view params, char final, KeySink& sink) {
  // Old xterms put the modifier straight after SS3 ("ESC O 5 P"), newer ones as "1;5".
  const std::vector<int> p = parameters(params);
  const int modifier = p.size() > 1 ? parameterOr(p, 1, 1) : parameterOr(p, 0, 1);
  const Modifiers mods = modifiersOfParameter(modifier);
  if (auto key = letterKey(final)) {
    sink.pressKey(namedKey(*key, mods));
  } else if (auto arrow = rxvtArrow(final)) {
    sink.pressKey(namedKey(*arrow, Modifiers{false, false, true}));
  } else if (final == 'M') {
    sink.pressKey(console::pc_keys::enterKey({}));  // keypad Enter
  } else if (final >= 'j' && final <= 'y') {
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    sink.pressKey(KeyPress::character(static_cast<std::uint8_t>(kKeypad[final - 'j'])));
  } else if (final == 'X') {
    sink.pressKey(KeyPress::character('='));
  }
}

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

}  // namespace

void KeyDecoder::feed(std::string_view bytes, KeySink& sink) {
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
  while (!pending_.empty() && decodeFront(sink) == Step::Done) {
  }
}

KeyDecoder::Step KeyDecoder::decodeFront(KeySink& sink) {
  const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(pending_[i]); };
  const unsigned char lead = byte(0);

  if (lead >= 0x80) {
    const std::size_t length = utf8Length(lead);
    std::size_t have = 1;
    while (have < length && have < pending_.size() && (byte(have) & 0xC0) == 0x80) ++have;
    if (length == 0 || (have < length && have < pending_.size())) {
      pending_.erase(0, have);  // not UTF-8: dropped
      return Step::Done;
    }
    if (have < length) return Step::NeedMore;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
    pending_.erase(0, length);
    if (auto b = codePage437Byte(c)) sink.pressKey(KeyPress::character(*b));
    return Step::Done;
  }

  if (lead != kEsc) {
    pending_.erase(0, 1);
    pressByte(lead, sink);
    return Step::Done;
  }

  if (pending_.size() < 2) return Step::NeedMore;
  const unsigned char second = byte(1);

  if (second == '[' || second == 'O') {
    const bool csi = second == '[';
    if (csi && pending_.size() >= 3 && byte(2) == '[') {  // the Linux console's F1-F5
      if (pending_.size() < 4) return Step::NeedMore;
      const unsigned char final = byte(3);
      pending_.erase(0, 4);
      if (final >= 'A' && final <= 'E') {
        sink.pressKey(namedKey(functionKey(final - 'A' + 1), {}));
      }
      return Step::Done;
    }
    std::size_t i = 2;
    while (i < pending_.size() && isParameterByte(byte(i))) ++i;
    const std::size_t paramsEnd = i;
    while (csi && i < pending_.size() && isIntermediateByte(byte(i))) ++i;
    if (i == pending_.size()) {
      if (i > kLongestSequence) {
        // Too long for a key: the rest of it is dropped as it arrives, so that what it
        // gives does not depend on how it is cut into reads.
        overlong_ = Overlong{true, csi, i > paramsEnd};
        pending_.clear();
      }
      return Step::NeedMore;
    }
    if (!isFinalByte(byte(i))) {
      // Broken off by a byte that has no place in a sequence: what came before is dropped
      // and that byte counts on its own.
      pending_.erase(0, i);
      return Step::Done;
    }
    const std::string params = pending_.substr(2, paramsEnd - 2);
    const char final = pending_[i];
    pending_.erase(0, i + 1);
    if (i > kLongestSequence) return Step::Done;
    if (csi) {
      pressCsi(params, final, sink);
    } else {
      pressSs3(params, final, sink);
    }
    return Step::Done;
  }

  if (second == kEsc || !options_.altPrefix || second >= 0x80) {
    // Esc typed on its own; what follows starts afresh.
    pending_.erase(0, 1);
    sink.pressKey(console::pc_keys::escapeKey({}));
    return Step::Done;
  }
  if (auto key = altCharacter(second)) {
    pending_.erase(0, 2);
    sink.pressKey(*key);
    return Step::Done;
  }
  if (second < 32) {  // Esc and then a control key that has no Alt code
    pending_.erase(0, 1);
    sink.pressKey(console::pc_keys::escapeKey({}));
    return Step::Done;
  }
  pending_.erase(0, 2);  // Alt with a key the PC has no code for
  return Step::Done;
}

bool KeyDecoder::pendingHasTimeout() const {
  // Only these prefixes are also whole keys (Esc, Alt+[ and Alt+O); any longer sequence is
  // certainly one and waits for its end, however slowly it arrives.
  return pending_ == "\x1b" || pending_ == "\x1b[" || pending_ == "\x1bO";
}

std::chrono::milliseconds KeyDecoder::timeLeft() const {
  if (!waitingForTimeout()) return std::chrono::milliseconds::max();
  return std::max(options_.escTimeout - idle_, std::chrono::milliseconds{0});
}

void KeyDecoder::wait(std::chrono::milliseconds elapsed, KeySink& sink) {
  if (!waitingForTimeout()) return;
  idle_ += elapsed;
  if (idle_ >= options_.escTimeout) settleTimedOut(sink);
}

void KeyDecoder::settleTimedOut(KeySink& sink) {
  idle_ = std::chrono::milliseconds{0};
  if (!pendingHasTimeout()) return;
  const std::string kept = std::exchange(pending_, {});
  if (kept.size() == 1) {
    sink.pressKey(console::pc_keys::escapeKey({}));
  } else if (options_.altPrefix) {
    sink.pressKey(*altCharacter(static_cast<unsigned char>(kept[1])));
  } else {
    sink.pressKey(console::pc_keys::escapeKey({}));
    sink.pressKey(KeyPress::character(static_cast<std::uint8_t>(kept[1])));
  }
}

void KeyDecoder::finish(KeySink& sink) {
  overlong_ = {};
  settleTimedOut(sink);
  pending_.clear();  // an incomplete sequence or character is no key
}

}  // namespace platform
