// SPDX-License-Identifier: MIT
#pragma once
// What nlohmann::json itself writes for JsonLayout: numbers with a fraction, whose digits are
// its own, and strings that need an escape. The one source of the design command that compiles
// the library's templates, so that the layout's own code compiles in a fraction of the time.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace design {

// Numbers dumped together, as one array, in a document that is kept from one dump to the next.
class NumberDump {
 public:
  NumberDump();
  ~NumberDump();
  NumberDump(const NumberDump&) = delete;
  NumberDump& operator=(const NumberDump&) = delete;

  // `numbers` as nlohmann::json dumps an array of them: "[50.5,0.1,1e-07]".
  std::string dump(std::span<const double> numbers);

 private:
  std::unique_ptr<nlohmann::json> array_;
};

// `text` as nlohmann::json dumps a string, quoted and escaped.
std::string dumpedString(std::string_view text);

}  // namespace design
