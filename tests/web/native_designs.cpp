// SPDX-License-Identifier: MIT
// web_native_designs: many `attenuator design` runs in one process, for the module test that
// holds the WebAssembly build to this one over thousands of argument sets (a process each
// would take minutes). Standard input is a JSON array of argument sets, each an array of the
// words after `attenuator design`; standard output is a JSON array of what each gives,
// {status, stdout, stderr}, through the command's own entry with its output on streams.

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "design/command.h"

int main() {
  const nlohmann::json sets = nlohmann::json::parse(std::cin);
  nlohmann::json results = nlohmann::json::array();
  for (const nlohmann::json& set : sets) {
    const std::vector<std::string> words = set.get<std::vector<std::string>>();
    std::vector<std::string_view> arguments{"design"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = design::runDesign(arguments, out, err);
    results.push_back({{"status", status}, {"stdout", out.str()}, {"stderr", err.str()}});
  }
  std::cout << results.dump() << '\n';
  return std::cout.good() ? 0 : 1;
}
