// SPDX-License-Identifier: MIT
#pragma once
// A step of loadSystemFont on its own, for the tests.

#include <filesystem>

#include "window/font.h"

namespace window::detail {

// Reads a font file, unpacking it when it is gzip'd.
PsfFont readPsfFile(const std::filesystem::path& path);

}  // namespace window::detail
