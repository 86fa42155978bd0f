// SPDX-License-Identifier: MIT
#include "web/browser_keys.h"

#include <array>
#include <utility>

#include "console/code_page_437.h"
#include "console/pc_keys.h"

namespace web {

namespace {

using console::KeyPress;
using console::pc_keys::Modifiers;
using console::pc_keys::NamedKey;

constexpr std::array<std::pair<std::string_view, NamedKey>, 10> kNamedKeys = {{
    {"Home", NamedKey::Home},
    {"ArrowUp", NamedKey::Up},
    {"PageUp", NamedKey::PageUp},
    {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"End", NamedKey::End},
    {"ArrowDown", NamedKey::Down},
    {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},
}};

std::optional<NamedKey> namedKeyOf(std::string_view key) {
  for (const auto& [name, named] : kNamedKeys) {
    if (name == key) return named;
  }
  // "F1" to "F12"
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int number = 0;
    for (const char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (number >= 1 && number <= 12) return console::pc_keys::functionKey(number);
  }
  return std::nullopt;
}

// The one character of a key value ("a", "é", "\\"), or nothing for a named key ("Shift").
std::optional<char32_t> characterOf(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (utf8.size() != length) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (utf8[k] & 0x3F);
  return c;
}

// The character a key types without Shift, from its place: with Ctrl or Alt held some
// browsers give a key value of their own ("Dead", a composed character).
std::optional<char32_t> unshiftedCharacterOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key")) return char32_t(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit")) return char32_t(code[5]);
  constexpr std::array<std::pair<std::string_view, char32_t>, 12> kPunctuation = {{
      {"Backslash", '\\'},
      {"BracketLeft", '['},
      {"BracketRight", ']'},
      {"Minus", '-'},
      {"Equal", '='},
      {"Semicolon", ';'},
      {"Quote", '\''},
      {"Backquote", '`'},
      {"Comma", ','},
      {"Period", '.'},
      {"Slash", '/'},
      {"Space", ' '},
  }};
  for (const auto& [name, c] : kPunctuation) {
    if (name == code) return c;
  }
  return std::nullopt;
}

KeyAction press(KeyPress key) {
  return KeyAction{KeyAction::Kind::Key, key};
}

constexpr KeyAction kBreak{KeyAction::Kind::Break, {}};

}  // namespace

std::optional<KeyAction> keyAction(const BrowserKey& event) {
  namespace pc = console::pc_keys;
  // AltGr reaches a browser as Ctrl and Alt together on some systems; it types characters.
  const bool typing = event.altGraph || (event.ctrl && event.alt);
  const Modifiers mods{
      .shift = event.shift, .alt = event.alt && !typing, .ctrl = event.ctrl && !typing};
  const std::string_view key = event.key;
  // Ctrl+Pause arrives as "Cancel" on some systems; the place of the key is still "Pause".
  if (key == "Pause" || key == "Cancel" || key == "ScrollLock" || event.code == "Pause") {
    if (pc::breaksWith(mods)) return kBreak;
    return std::nullopt;
  }
  if (key == "Enter") return press(pc::enterKey(mods));
  if (key == "Tab") return press(pc::tabKey(mods));
  if (key == "Backspace") return press(pc::backspaceKey(mods));
  if (key == "Escape") return press(pc::escapeKey(mods));
  if (const std::optional<NamedKey> named = namedKeyOf(key))
    return press(pc::namedKey(*named, mods));

  if (mods.alt || mods.ctrl) {
    std::optional<char32_t> character = unshiftedCharacterOf(event.code);
    if (!character) character = characterOf(key);
    if (!character) return std::nullopt;
    if (mods.alt) {
      if (const std::optional<KeyPress> alt = pc::altCharacter(*character)) return press(*alt);
      return std::nullopt;
    }
    const std::optional<std::uint8_t> byte = pc::ctrlCharacterByte(*character);
    if (!byte) return std::nullopt;
    if (*byte == pc::kBreakByte) return kBreak;
    return press(pc::controlByteKey(*byte));
  }
  const std::optional<char32_t> character = characterOf(key);
  if (!character) return std::nullopt;
  if (const std::optional<std::uint8_t> byte = console::codePage437Byte(*character)) {
    return press(KeyPress::character(*byte));
  }
  return std::nullopt;
}

}  // namespace web
