// SPDX-License-Identifier: MIT
#pragma once
// The frequency sweep as it is written on the command line: FROM:TO[:POINTS], each frequency
// with an SI prefix and optionally Hz (1M:6G, 100k:2.4GHz:51).

#include <string_view>

#include "pads/frequency_response.h"

namespace design {

// The sweep of `text`, given to the option `name`; throws the UsageError that names the option
// and the text as written.
pads::FrequencySweep readSweep(std::string_view name, std::string_view text);

}  // namespace design
