#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pages of the no-argument program for every key script of a folder (stream mode):
# standard output, standard error and the exit status of each, into OUTDIR, so that two
# builds can be compared with diff -r.
# Usage: scripts/stream-pages.sh SCRIPTDIR OUTDIR [LAUNCHER...] BINARY
set -euo pipefail
scripts=$1
out=$2
shift 2
mkdir -p "$out"
for script in "$scripts"/*.keys; do
  name=$(basename "$script" .keys)
  status=0
  "$@" <"$script" >"$out/$name.out" 2>"$out/$name.err" || status=$?
  echo "$status" >"$out/$name.status"
done
