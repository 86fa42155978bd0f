// SPDX-License-Identifier: MIT
#include "design/echo.h"

namespace design {

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

}  // namespace design
