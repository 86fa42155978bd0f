// SPDX-License-Identifier: MIT
#include "tests/support/screen_text.h"

#include "console/code_page_437.h"

namespace testing_support {

// Turns the cell grid into text: the raw bytes of a row are gathered first, then trimmed and
// converted to UTF-8, and the rows joined into a screen.
std::string rowBytes(const console::ScreenState& screen, int row) {
  std::string bytes;
  for (int column = 1; column <= console::kColumns; ++column) {
    bytes += static_cast<char>(screen.at(row, column).code);
  }
  return bytes;
}

std::string rowText(const console::ScreenState& screen, int row) {
  std::string bytes = rowBytes(screen, row);
  // In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return console::codePage437ToUtf8(bytes);
}

std::string screenText(const console::ScreenState& screen) {
  std::string text;
  for (int row = 1; row <= console::kRows; ++row) text += rowText(screen, row) + "\n";
  return text;
}

}  // namespace testing_support
