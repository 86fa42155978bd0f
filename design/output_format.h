// SPDX-License-Identifier: MIT
#pragma once
// The formats the design command writes.

namespace design {

enum class OutputFormat { Text, Json, Csv, Spice, Touchstone };

}  // namespace design
