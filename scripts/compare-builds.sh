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

# attenuator design's figures, which come from its own double-double arithmetic, to the last
# digit: every network, the series, two parts, tolerance, a long table, a step attenuator
# with its Monte Carlo and with its corners, frequency sweeps in their complex arithmetic.
designs=(
  "t --loss 10 --power 1 --format json"
  "pi --zin 50 --zout 75 --loss 10 --power 10 --series E96 --format json"
  "bridged-t --zin 600 --loss 3 --series E12 --parts 2 --tolerance 1 --power 1 --format json"
  "l --zin 600 --zout 50 --power 1 --format json"
  "h --zin 1T --zout 1u --min-loss --power 1 --format json"
  "o --zin 300 --loss 12 --series E192 --alternatives 5 --power 250m --format json"
  "splitter --zin 50 --power 1 --format csv"
  "pi --table 0.1:60:0.1 --series E96 --power 1 --format json"
  "t --table 1:40:1 --parts 2 --series E24 --format spice"
  "step --bits 7 --step 0.5 --parts 2 --power 1 --tolerance 1 --trials 200 --format json"
  "pi --loss 40 --package 0603 --frequency 1M:20G --format json"
  "h --zin 600 --zout 150 --loss 15 --package 1206 --power 1 --frequency 1M:20G:101 --format touchstone"
  "splitter --ways 4 --package 0402 --film thin --frequency 10M:10G:51 --format json"
  "step --sections 1,3,10 --network t --series E96 --tolerance 2 --format csv"
)
for words in "${designs[@]}"; do
  # shellcheck disable=SC2086  # the words are split on purpose
  if ! cmp -s <("$native/attenuator" design $words 2>&1) <("$@" "$other/attenuator" design $words 2>&1); then
    echo "attenuator design $words differs from the x86-64 build's" >&2
    exit 1
  fi
done
echo "attenuator design: ${#designs[@]} command lines, identical to the x86-64 build's"

cmake -S . -B "$native-check" -DATTENUATOR_CHECKS=ON -DATTENUATOR_TESTS=OFF >/dev/null
cmake --build "$native-check" -j "${JOBS:-4}" --target formula_tool >/dev/null
"$native-check/checks/formula_tool" write "$work/formulas.txt" 100000
"$@" "$other/checks/formula_tool" replay "$work/formulas.txt"
