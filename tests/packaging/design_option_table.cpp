// SPDX-License-Identifier: MIT
// Prints the option table of `attenuator design` for the tests of the files written by hand
// after it (the completion, the manual page): one line an option, its name, what its value
// is, where it stands in the usage line, and for an option of words every word.

#include <iostream>

#include "design/option_table.h"

int main() {
  for (const design::OptionRow& row : design::designOptionTable()) {
    static constexpr const char* kKinds[] = {"switch", "number", "word", "range"};
    static constexpr const char* kPlaces[] = {"optional", "loss-way", "with-previous", "alone"};
    std::cout << row.name << ' ' << kKinds[static_cast<int>(row.kind)] << ' '
              << kPlaces[static_cast<int>(row.synopsis)];
    for (const std::string_view word : row.words) std::cout << ' ' << word;
    std::cout << '\n';
  }
  return 0;
}
