#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package and tries it as a user would: lintian without errors; its files,
# unpacked into a scratch root, answer --version and --help and their manual page, desktop
# entry and completion pass the tools that read them; as root it is also installed with its
# dependencies, tried from /usr/bin (its menu entry on a virtual display too), and removed
# again, leaving none of its files behind.
# Usage: scripts/check-package.sh   (BUILD= as for make)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
checks=tests/packaging

make deb BUILD="$build" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build-deb/CMakeCache.txt")
deb=$PWD/$build-deb/package/attenuator_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "check-package: $deb was not built" >&2; exit 1; }
echo "check-package: $deb"

# Errors fail; warnings and notes are shown.
lintian --fail-on error --display-info --pedantic "$deb" 2> >(grep -v 'root privileges' >&2)
echo "check-package: lintian found no error"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The installed program answers as the built one does.
try_program() {
  local program=$1 answer
  answer=$("$program" --version)
  [ "$answer" = "attenuator $version" ] ||
    { echo "check-package: $program --version says '$answer'" >&2; exit 1; }
  answer=$("$program" --help)
  [[ $answer == "Usage: attenuator "* ]] ||
    { echo "check-package: $program --help gives no usage" >&2; exit 1; }
  if "$program" --no-such-option 2>/dev/null; then
    echo "check-package: $program takes an unknown option" >&2; exit 1
  fi
}

# The manual page, desktop entry, icon and completion as installed under the root $1.
try_files() {
  local root=$1
  zcat "$root/usr/share/man/man1/attenuator.1.gz" >"$scratch/attenuator.1"
  "$checks/manual_page_test.sh" "$scratch/attenuator.1" \
    "$root/usr/share/bash-completion/completions/attenuator"
  "$checks/desktop_entry_test.sh" "$root/usr/share/applications/attenuator.desktop" \
    "$root/usr/share/icons/hicolor/scalable/apps/attenuator.svg"
  bash "$checks/bash_completion_test.sh" "$root/usr/share/bash-completion/completions/attenuator"
}

dpkg -x "$deb" "$scratch/root"
try_program "$scratch/root/usr/bin/attenuator"
try_files "$scratch/root"
echo "check-package: the unpacked package works"

if [ "$(id -u)" != 0 ]; then
  echo "check-package: not root, so the package is not installed on this system"
  exit 0
fi
if dpkg-query -W -f='${Status}' attenuator 2>/dev/null | grep -q 'ok installed'; then
  echo "check-package: attenuator is installed already; leaving that installation alone"
  exit 0
fi

# The dependencies through apt (the fonts may be missing), then the package itself through dpkg.
export DEBIAN_FRONTEND=noninteractive
depends=$(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g')
# shellcheck disable=SC2086  # one word a package
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $depends >/dev/null
dpkg -i "$deb" >/dev/null
[ "$(command -v attenuator)" = /usr/bin/attenuator ] ||
  { echo "check-package: attenuator is not on the PATH in /usr/bin" >&2; exit 1; }
try_program attenuator
# A minimized system (a container image) may tell dpkg to leave out manual pages and documents;
# those were checked unpacked above.
if grep -rqs '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/; then
  echo "check-package: dpkg leaves some paths out here (path-exclude); the installed files are not checked"
else
  try_files ""
  [ "$(man -w attenuator)" = /usr/share/man/man1/attenuator.1.gz ] ||
    { echo "check-package: man does not find the manual page" >&2; exit 1; }
fi
for font in /usr/share/consolefonts/Uni2-VGA14.psf.gz /usr/share/consolefonts/cp865-8x14.psf.gz; do
  [ -f "$font" ] || { echo "check-package: the dependencies did not bring $font" >&2; exit 1; }
done
# bash-completion finds the completion by the command's name.
bash -c 'source /usr/share/bash-completion/bash_completion
  __load_completion attenuator && complete -p attenuator' >/dev/null ||
  { echo "check-package: bash-completion does not load the completion" >&2; exit 1; }
# The menu entry's command opens the window, on a virtual display when Xvfb is there.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 1 -screen 0 1024x768x24 >"$scratch/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  DISPLAY=:$(cat "$scratch/display")
  export DISPLAY
  command=$(sed -n 's/^Exec=//p' /usr/share/applications/attenuator.desktop)
  # shellcheck disable=SC2086  # the entry's command line, split as the desktop splits it
  $command </dev/null &
  window=$!
  if ! timeout 10 xdotool search --sync --name '^attenuator$' >/dev/null; then
    kill "$window" "$xvfb" 2>/dev/null
    echo "check-package: '$command' from the desktop entry opened no window" >&2
    exit 1
  fi
  kill -TERM "$window"
  status=0
  wait "$window" || status=$?
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  [ "$status" = 143 ] || { echo "check-package: the window ended with $status on SIGTERM" >&2; exit 1; }
  echo "check-package: the desktop entry's '$command' opens the window"
fi
echo "check-package: the installed package works"

files=$(dpkg-query -L attenuator | while read -r path; do [ -f "$path" ] && echo "$path"; done)
dpkg -r attenuator >/dev/null
for path in $files; do
  [ ! -e "$path" ] || { echo "check-package: $path is left after the removal" >&2; exit 1; }
done
if dpkg-query -W -f='${Status}' attenuator 2>/dev/null | grep -q 'installed'; then
  echo "check-package: attenuator is still known to dpkg after the removal" >&2
  exit 1
fi
echo "check-package: removed again, no file left"
