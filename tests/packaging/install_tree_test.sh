#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make install` puts every file where a Linux desktop and its tools look for it, under a
# prefix and a staging root whose names hold spaces, and the installed program runs from
# there; `make uninstall` takes it all away again.
# Usage: install_tree_test.sh VERSION SOURCE_DIR BUILD_DIR
# The tests' own build stays as it is: make install builds in BUILD_DIR, a folder of its own
# whose name holds a space too, kept between runs so that only what changed is built again.
set -uo pipefail
root=$(mktemp -d "${TMPDIR:-/tmp}/attenuator install.XXXXXX")
# shellcheck disable=SC2317  # run by the trap
restore() {
  rm -rf "$root"
}
trap restore EXIT

build=$3
stage="$root/staging root"
# Nothing of the make that runs the tests reaches these two.
unset MAKEFLAGS MFLAGS MAKELEVEL
if ! make -C "$2" install BUILD="$build" PREFIX="/opt/attenuator test" DESTDIR="$stage" JOBS="${JOBS:-$(nproc)}" \
  >"$root/install.log" 2>&1; then
  cat "$root/install.log"; exit 1
fi
prefix="$stage/opt/attenuator test"
failed=0
files=(bin/attenuator libexec/attenuator/attenuator-window share/man/man1/attenuator.1.gz
  share/applications/attenuator.desktop share/icons/hicolor/scalable/apps/attenuator.svg
  share/bash-completion/completions/attenuator share/attenuator/design.schema.json
  share/doc/attenuator/README.md
  share/doc/attenuator/LICENSE share/doc/attenuator/copyright share/doc/attenuator/changelog.gz
  share/doc/attenuator-window/copyright share/doc/attenuator-window/changelog.gz)
for file in "${files[@]}"; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; failed=1; }
done
count=$(cd "$prefix" && find . -type f | wc -l)
[ "$count" = ${#files[@]} ] ||
  { echo "$count files installed, not ${#files[@]}:"; (cd "$prefix" && find . -type f); failed=1; }
# The menu entry starts the window's program where this install put it, the path quoted for
# its space.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/attenuator.desktop")
[ "$exec_line" = '"/opt/attenuator test/libexec/attenuator/attenuator-window" --window' ] ||
  { echo "the desktop entry runs '$exec_line'"; failed=1; }
desktop-file-validate "$prefix/share/applications/attenuator.desktop" || failed=1
for program in bin/attenuator libexec/attenuator/attenuator-window; do
  [ -x "$prefix/$program" ] || { echo "not executable: $program"; failed=1; }
done
gzip -t "$prefix/share/man/man1/attenuator.1.gz" "$prefix/share/doc/attenuator/changelog.gz" || failed=1
[ "$("$prefix/bin/attenuator" --version 2>&1)" = "attenuator $1" ] ||
  { echo "the installed program does not say attenuator $1"; failed=1; }
# `make uninstall` takes every file away and the package's own folders with them, but not the
# folders others share.
if ! make -C "$2" uninstall BUILD="$build" DESTDIR="$stage" >"$root/uninstall.log" 2>&1; then
  cat "$root/uninstall.log"; failed=1
fi
left=$(cd "$prefix" && find . -type f)
[ -z "$left" ] || { echo "left after make uninstall:"; echo "$left"; failed=1; }
for dir in libexec/attenuator share/attenuator share/doc/attenuator share/doc/attenuator-window; do
  [ ! -e "$prefix/$dir" ] || { echo "left after make uninstall: $dir/"; failed=1; }
done
for dir in bin share/doc share/man/man1 share/applications; do
  [ -d "$prefix/$dir" ] || { echo "make uninstall took the shared folder $dir/"; failed=1; }
done
[ "$failed" = 0 ] && echo "install tree: all ${#files[@]} files in place, and all gone after make uninstall"
exit "$failed"
