#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make build` and `make test` keep folders of their own: after `make build`, the build step of
# `make test` and `make build` again, the last finds nothing to compile or link. It reuses the
# folders that `make run` and `make test` use (the first `make build` compiles only when the
# program was never built there).
# Usage: alternating_builds_test.sh SOURCE_DIR RUN_BUILD_FOLDER
set -euo pipefail
source_dir=$1
build=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

step() {
  if ! make -C "$source_dir" "$1" BUILD="$build" JOBS="${JOBS:-$(nproc)}" >"$log" 2>&1; then
    echo "make $1 failed:" >&2
    cat "$log" >&2
    exit 1
  fi
}

step build
step test-build
step build
if grep -E "Building CXX|Linking CXX" "$log" >&2; then
  echo "make build compiled again after make test's build step" >&2
  exit 1
fi
grep -q "Built target attenuator" "$log" || { echo "make build did not build attenuator" >&2; cat "$log" >&2; exit 1; }
echo "nothing recompiled"
