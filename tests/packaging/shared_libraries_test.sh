#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program loads the C library alone (and the loader): the C++ runtime is linked in, and
# nothing of it or of ours needs libm, which would cost every start a library to map.
# Usage: shared_libraries_test.sh PROGRAM
set -euo pipefail
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | grep -v '^ld-linux' | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
  echo "$1 needs: $needed(the C library alone was expected)"
  libm=$(nm -D --defined-only /lib/*/libm.so.6 2>/dev/null | awk '{print $3}' | sed 's/@.*//')
  for symbol in $(nm -D --undefined-only "$1" | awk '{print $2}' | sed 's/@.*//'); do
    if grep -qx "$symbol" <<<"$libm"; then echo "  $symbol, which libm defines"; fi
  done
  exit 1
fi
echo "$1 needs the C library alone"
