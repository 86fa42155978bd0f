// SPDX-License-Identifier: MIT
#include "design/usage_error.h"

#include "output/echo.h"

namespace design {

void failUsage(std::string_view message) {
  throw UsageError{output::escapedForMessage(message)};
}

}  // namespace design
