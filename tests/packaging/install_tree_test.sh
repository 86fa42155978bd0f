#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` of the build puts every file where a Linux desktop and its tools look for
# it, under any prefix, and the installed program runs from there.
# Usage: install_tree_test.sh BUILD_DIR VERSION SOURCE_DIR
set -uo pipefail
build=$1
root=$(mktemp -d)
# cmake --install writes its manifest into the build folder: keep the one of a real
# `make install`, which `make uninstall` reads.
manifest=$build/install_manifest.txt
if [ -f "$manifest" ]; then cp -p "$manifest" "$root.manifest"; fi
# shellcheck disable=SC2317  # run by the trap
restore() {
  if [ -f "$root.manifest" ]; then mv -f "$root.manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$root"
}
trap restore EXIT

if ! DESTDIR=$root cmake --install "$build" --prefix /opt/attenuator-test >"$root.log" 2>&1; then
  cat "$root.log"; rm -f "$root.log"; exit 1
fi
rm -f "$root.log"
prefix=$root/opt/attenuator-test
failed=0
files=(bin/attenuator libexec/attenuator/attenuator-window share/man/man1/attenuator.1.gz
  share/applications/attenuator.desktop share/icons/hicolor/scalable/apps/attenuator.svg
  share/bash-completion/completions/attenuator share/doc/attenuator/README.md
  share/doc/attenuator/LICENSE share/doc/attenuator/copyright share/doc/attenuator/changelog.gz
  share/doc/attenuator-window/copyright share/doc/attenuator-window/changelog.gz)
for file in "${files[@]}"; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; failed=1; }
done
count=$(cd "$prefix" && find . -type f | wc -l)
[ "$count" = ${#files[@]} ] ||
  { echo "$count files installed, not ${#files[@]}:"; (cd "$prefix" && find . -type f); failed=1; }
# The menu entry starts the window's program where this install put it.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/attenuator.desktop")
[ "$exec_line" = "/opt/attenuator-test/libexec/attenuator/attenuator-window --window" ] ||
  { echo "the desktop entry runs '$exec_line'"; failed=1; }
for program in bin/attenuator libexec/attenuator/attenuator-window; do
  [ -x "$prefix/$program" ] || { echo "not executable: $program"; failed=1; }
done
gzip -t "$prefix/share/man/man1/attenuator.1.gz" "$prefix/share/doc/attenuator/changelog.gz" || failed=1
[ "$("$prefix/bin/attenuator" --version 2>&1)" = "attenuator $2" ] ||
  { echo "the installed program does not say attenuator $2"; failed=1; }
# `make uninstall` takes every file away and the package's own folders with them, but not the
# folders others share.
if ! make -C "$3" uninstall BUILD="$build" DESTDIR="$root" >"$root.log" 2>&1; then
  cat "$root.log"; failed=1
fi
rm -f "$root.log"
left=$(cd "$prefix" && find . -type f)
[ -z "$left" ] || { echo "left after make uninstall:"; echo "$left"; failed=1; }
for dir in libexec/attenuator share/doc/attenuator share/doc/attenuator-window; do
  [ ! -e "$prefix/$dir" ] || { echo "left after make uninstall: $dir/"; failed=1; }
done
for dir in bin share/doc share/man/man1 share/applications; do
  [ -d "$prefix/$dir" ] || { echo "make uninstall took the shared folder $dir/"; failed=1; }
done
[ "$failed" = 0 ] && echo "install tree: all ${#files[@]} files in place, and all gone after make uninstall"
exit "$failed"
