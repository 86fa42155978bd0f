#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds a build for another target to the x86-64 build: the pages of the no-argument
# program for the stream scripts (tests/streams and random calculations from a fixed seed),
# byte for byte, and the stored values and stops of 10^5 calculations.
# Usage: scripts/compare-builds.sh NATIVE_BUILD OTHER_BUILD [LAUNCHER...]
set -euo pipefail
cd "$(dirname "$0")/.."
native=$1
other=$2
shift 2
work="$other/compare"
rm -rf "$work"
mkdir -p "$work"
scripts/stream-scripts.py "$work/scripts" 6 50
scripts/stream-pages.sh "$work/scripts" "$work/native" "$native/attenuator"
scripts/stream-pages.sh "$work/scripts" "$work/other" "$@" "$other/attenuator"
if ! diff -r "$work/native" "$work/other" >"$work/pages.diff"; then
  echo "The pages differ from the x86-64 build's: $work/pages.diff" >&2
  exit 1
fi
scripts=$(ls "$work/scripts" | wc -l)
separators=$(cat "$work/native"/*.out | grep -c $'\f' || true)
pages=$((separators + scripts))
echo "Stream scripts: $scripts scripts, $pages pages, identical to the x86-64 build's"

cmake -S . -B "$native-check" -DATTENUATOR_CHECKS=ON -DATTENUATOR_TESTS=OFF >/dev/null
cmake --build "$native-check" -j "${JOBS:-4}" --target formula_tool >/dev/null
"$native-check/checks/formula_tool" write "$work/formulas.txt" 100000
"$@" "$other/checks/formula_tool" replay "$work/formulas.txt"
