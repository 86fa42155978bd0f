// SPDX-License-Identifier: MIT
#pragma once
// The one line that says what was wrong with the arguments and what would be right.

#include <string>
#include <string_view>

namespace design {

// A usage error: `message` is the line after "attenuator: ".
struct UsageError {
  std::string message;
};

// Throws the UsageError of `message`, with the user's words in it escaped where they would
// break the line (see output::escapedForMessage).
[[noreturn]] void failUsage(std::string_view message);

}  // namespace design
