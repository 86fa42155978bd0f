#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A build without the window still installs and packages the terminal program with all its
# files, and nothing of the window. Configured only: the rules are read, nothing is built.
# Usage: terminal_install_rules_test.sh SOURCE_DIR
set -euo pipefail
build=$(mktemp -d "${TMPDIR:-/tmp}/attenuator-terminal-only.XXXXXX")
trap 'rm -rf "$build"' EXIT
cmake -S "$1" -B "$build" -DATTENUATOR_WINDOW=OFF -DATTENUATOR_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
rules=$(cat "$build/cmake_install.cmake")
failed=0
for file in "TYPE EXECUTABLE" attenuator.1.gz completions design.schema.json README.md LICENSE copyright changelog.gz; do
  grep -qF "$file" <<<"$rules" || { echo "no install rule for $file"; failed=1; }
done
if grep -qE 'attenuator-window|\.desktop|\.svg|"window"' <<<"$rules"; then
  echo "a build without the window installs the window's files:"
  grep -E 'attenuator-window|\.desktop|\.svg|"window"' <<<"$rules"
  failed=1
fi
components=$(sed -n 's/^set(CPACK_COMPONENTS_ALL "\(.*\)")$/\1/p' "$build/CPackConfig.cmake" 2>/dev/null || true)
[ "$components" = terminal ] || { echo "the packages are '$components', not terminal alone"; failed=1; }
[ "$failed" = 0 ] && echo "without the window: the terminal program's install rules and its package alone"
exit "$failed"
