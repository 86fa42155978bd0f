// SPDX-License-Identifier: MIT
#pragma once
// The fuzz targets' check of a property.

#include <cstdio>
#include <cstdlib>

// Stops the run with the broken property named, so that libFuzzer keeps and reports the input.
#define FUZZ_REQUIRE(condition) \
  ((condition) ? void(0) : ::fuzzing::fail(#condition, __FILE__, __LINE__))

namespace fuzzing {

[[noreturn]] inline void fail(const char* property, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, property);
  std::abort();
}

}  // namespace fuzzing
