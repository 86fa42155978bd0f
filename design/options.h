// SPDX-License-Identifier: MIT
#pragma once
// The arguments of `attenuator design`, read and judged: what to design and how to print it,
// or the one line that says what was wrong and what would be right.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pads/pad_design.h"

namespace design {

enum class OutputFormat { Text, Json, Csv, Spice };

struct DesignOptions {
  bool help = false;  // --help: nothing else matters
  // One design, or with --table one a loss; all with the same network and impedances.
  std::vector<pads::DesignRequest> designs;
  bool table = false;
  OutputFormat format = OutputFormat::Text;
};

// A usage error: `message` is the line after "attenuator: ".
struct UsageError {
  std::string message;
};

// Throws the UsageError of `message`, with the user's words in it escaped where they would
// break the line (see escapedForMessage).
[[noreturn]] void failUsage(std::string_view message);

// The arguments after the word `design`. Throws UsageError.
DesignOptions readDesignOptions(std::span<const std::string_view> arguments);

}  // namespace design
