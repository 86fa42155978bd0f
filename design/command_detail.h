// SPDX-License-Identifier: MIT
#pragma once
// The design command with the cores it may use given, for the tests: the same bytes must come
// whether a table is designed on one core or on several.

#include <ostream>
#include <span>
#include <string_view>

namespace design::detail {

// runDesign as on a process that may run on `cores` cores (0: as many as it may run on).
int runDesignOnCores(std::span<const std::string_view> arguments, std::ostream& out,
                     std::ostream& err, int cores);

}  // namespace design::detail
