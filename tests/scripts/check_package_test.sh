#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/check-package.sh refuses, in one line and before it builds anything, a system on
# which the packages are installed already: it never passes on an installation not its own.
# dpkg-query and make are stand-ins here: one tells of an installed package, the other records
# that it was called.
# Usage: check_package_test.sh SOURCE_DIR (as root; status 77, skipped, otherwise)
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "check-package installs only as root: not tested"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
failed=0
for package in attenuator attenuator-window; do
  cat >"$scratch/bin/dpkg-query" <<STUB
#!/bin/sh
for word in "\$@"; do [ "\$word" = "$package" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
STUB
  printf '#!/bin/sh\ntouch "%s/built"\n' "$scratch" >"$scratch/bin/make"
  chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/make"
  status=0
  PATH="$scratch/bin:$PATH" timeout 60 "$1/scripts/check-package.sh" >"$scratch/out" 2>&1 || status=$?
  if [ "$status" != 1 ] || ! grep -q "$package is installed on this system already" "$scratch/out"; then
    echo "with $package installed: status $status and"
    cat "$scratch/out"
    failed=1
  fi
  [ ! -e "$scratch/built" ] || { echo "with $package installed it built the packages first"; failed=1; }
  rm -f "$scratch/built"
done
[ "$failed" = 0 ] && echo "check-package: an installation there already is refused in one line"
exit "$failed"
