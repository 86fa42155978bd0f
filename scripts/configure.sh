#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures a build folder with CMake when it was never configured, or was configured with
# other arguments; otherwise leaves it be, since the build configures again by itself when a
# CMakeLists.txt changes (this spares every warm `make test` most of a second).
# A new folder gets the Ninja generator when ninja is installed: its build of one changed
# source starts at once, where make first walks every target. A folder keeps the generator it
# was made with.
# Usage: scripts/configure.sh BUILD_FOLDER CMAKE_ARGUMENT...
set -euo pipefail
folder=$1
shift
stamp=$folder/configured-with.txt
arguments=$(printf '%s\n' "$@")
if [ -f "$folder/CMakeCache.txt" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$arguments" ]; then
  exit 0
fi
if [ ! -f "$folder/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] &&
  command -v ninja >/dev/null 2>&1; then
  export CMAKE_GENERATOR=Ninja
fi
rm -f "$stamp"
cmake -S . -B "$folder" "$@"
printf '%s\n' "$arguments" >"$stamp"
