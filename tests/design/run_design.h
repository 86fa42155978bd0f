// SPDX-License-Identifier: MIT
// Runs `attenuator design` in process for the design command's tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/command.h"

namespace design_test {

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome run(std::vector<std::string_view> arguments) {
  arguments.insert(arguments.begin(), "design");
  std::ostringstream out, err;
  const int status = design::runDesign(arguments, out, err);
  return {status, out.str(), err.str()};
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

struct ErrorCase {
  std::vector<std::string_view> arguments;
  std::string message;
};

// Each case fails with status 2, nothing on standard output and its one line of message.
inline void expectUsageErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    std::string joined;
    for (const std::string_view a : c.arguments) joined += std::string(a) + " ";
    SCOPED_TRACE(joined);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "attenuator: " + c.message + "\n");
  }
}

}  // namespace design_test
