#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target for a while, one after the other.
# Usage: fuzz/run.sh BUILD_DIR SECONDS_EACH
# Each target starts from its seed corpus (fuzz/corpus/<name>, left untouched) and keeps
# what it learns in BUILD_DIR/fuzz-corpus/<name>; a crashing input is kept in
# BUILD_DIR/fuzz-artifacts and fails the run.
set -euo pipefail
build=${1:?build directory}
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")" && pwd)
targets=(number_parse number_format line_input key_decoder dialogue design_arguments)

mkdir -p "$build/fuzz-artifacts"
failed=()
for name in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "fuzz $name: ${seconds} s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
      "$corpus" "$source_dir/corpus/$name" >"$build/fuzz-artifacts/$name.log" 2>&1; then
    failed+=("$name")
    grep -E "broken:|ERROR|SUMMARY|Test unit written" "$build/fuzz-artifacts/$name.log" >&2 || true
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz-artifacts/$name.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs and logs in $build/fuzz-artifacts)" >&2
  exit 1
fi
