#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the two Debian packages, attenuator (the terminal program) and attenuator-window (the
# window), and tries them as a user would: lintian without an error or a warning; attenuator's
# Depends without SDL, X11 or fonts; their files, unpacked into a scratch root, answer
# --version and --help and their manual page, desktop entry and completion pass the tools that
# read them; as root each is also installed with its dependencies and tried from /usr, in both
# orders (attenuator first, then attenuator-window first), and removed again in both orders,
# leaving none of their files behind.
# Usage: scripts/check-package.sh   (BUILD= as for make)
# As root it installs the packages: a system where either is installed already is refused
# (the check would stand on that installation rather than its own), and whatever the check
# installed is removed again on every way out, a failure or a signal too.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
checks=tests/packaging

fail() { echo "check-package: $*" >&2; exit 1; }

known() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'installed'; }
if [ "$(id -u)" = 0 ]; then
  for package in attenuator attenuator-window; do
    if known "$package"; then
      fail "$package is installed on this system already; remove it (apt-get purge attenuator attenuator-window) and run the check again"
    fi
  done
fi

scratch=$(mktemp -d)
installing=0
# shellcheck disable=SC2317  # run by the trap
cleanUp() {
  if [ "$installing" = 1 ]; then
    dpkg --purge attenuator-window attenuator >/dev/null 2>&1 ||
      echo "check-package: could not remove the packages it installed" >&2
  fi
  rm -rf "$scratch"
}
trap cleanUp EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

make deb BUILD="$build" >/dev/null
# The option table of `attenuator design`, which the manual page and the completion follow, from
# the test build (as `make test` configures it).
cmake -S . -B "$build-test" -DATTENUATOR_TESTS=ON -DATTENUATOR_WERROR=ON >/dev/null
cmake --build "$build-test" -j "${JOBS:-2}" --target design_option_table >/dev/null
option_table=$PWD/$build-test/tests/packaging/design_option_table
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build-deb/CMakeCache.txt")
arch=$(dpkg --print-architecture)
terminal_deb=$PWD/$build-deb/package/attenuator_${version}_$arch.deb
window_deb=$PWD/$build-deb/package/attenuator-window_${version}_$arch.deb
for deb in "$terminal_deb" "$window_deb"; do
  [ -f "$deb" ] || { echo "check-package: $deb was not built" >&2; exit 1; }
  echo "check-package: $deb"
done

# Errors and warnings fail; notes are shown.
lintian --fail-on error,warning --display-info --pedantic "$terminal_deb" "$window_deb" \
  2> >(grep -v 'root privileges' >&2)
echo "check-package: lintian found no error and no warning"

# The terminal package brings nothing of a desktop; the window's brings the rest.
terminal_depends=$(dpkg-deb -f "$terminal_deb" Depends)
if grep -Eiq 'sdl|x11|libx|wayland|font|console-setup|console-data' <<<"$terminal_depends"; then
  fail "attenuator depends on a desktop's package: $terminal_depends"
fi
window_depends=$(dpkg-deb -f "$window_deb" Depends)
for needed in "attenuator (= $version)" libsdl2 zlib1g console-setup-linux console-data; do
  grep -Fq "$needed" <<<"$window_depends" || fail "attenuator-window does not depend on $needed"
done
echo "check-package: attenuator depends on $terminal_depends"

# The installed program answers as the built one does.
try_program() {
  local program=$1 answer
  answer=$("$program" --version)
  [ "$answer" = "attenuator $version" ] || fail "$program --version says '$answer'"
  answer=$("$program" --help)
  [[ $answer == "Usage: attenuator "* ]] || fail "$program --help gives no usage"
  if "$program" --no-such-option 2>/dev/null; then fail "$program takes an unknown option"; fi
}

# Without the window's package, --window names it, in one line and with status 2.
try_without_window() {
  local program=$1 status=0
  "$program" --window >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  [ "$status" = 2 ] || fail "$program --window without attenuator-window ends with $status"
  if [ -s "$scratch/out" ] || [ "$(wc -l <"$scratch/err")" != 1 ] ||
    ! grep -q 'attenuator-window package' "$scratch/err"; then
    fail "$program --window without attenuator-window says: $(cat "$scratch/out" "$scratch/err")"
  fi
}

# The manual page, the completion and the JSON Schema as installed under the root $1.
try_terminal_files() {
  local root=$1
  zcat "$root/usr/share/man/man1/attenuator.1.gz" >"$scratch/attenuator.1"
  "$checks/manual_page_test.sh" "$scratch/attenuator.1" \
    "$root/usr/share/bash-completion/completions/attenuator" "$option_table"
  bash "$checks/bash_completion_test.sh" "$root/usr/share/bash-completion/completions/attenuator" \
    "$option_table"
  python3 -c 'import json, sys; json.load(open(sys.argv[1]))' \
    "$root/usr/share/attenuator/design.schema.json" ||
    fail "the JSON Schema is not in the package or is no JSON"
}

# The desktop entry and its icon as installed under the root $1; the entry's program is there.
try_window_files() {
  local root=$1 program
  "$checks/desktop_entry_test.sh" "$root/usr/share/applications/attenuator.desktop" \
    "$root/usr/share/icons/hicolor/scalable/apps/attenuator.svg"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/attenuator.desktop")
  [ -x "$root$program" ] || fail "the desktop entry's program $program is not in attenuator-window"
}

dpkg -x "$terminal_deb" "$scratch/root"
"$checks/shared_libraries_test.sh" "$scratch/root/usr/bin/attenuator"
try_program "$scratch/root/usr/bin/attenuator"
try_without_window "$scratch/root/usr/bin/attenuator"
try_terminal_files "$scratch/root"
dpkg -x "$window_deb" "$scratch/root"
try_window_files "$scratch/root"
echo "check-package: the unpacked packages work"

if [ "$(id -u)" != 0 ]; then
  echo "check-package: not root, so the packages are not installed on this system"
  exit 0
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

# The dependencies through apt (the fonts may be missing), then the packages through dpkg.
export DEBIAN_FRONTEND=noninteractive
depends=$(printf '%s, %s' "$terminal_depends" "$window_depends" |
  sed 's/([^)]*)//g; s/,/ /g' | tr -s ' ' '\n' | grep -vx attenuator | tr '\n' ' ')
# shellcheck disable=SC2086  # one word a package
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $depends >/dev/null
# A minimized system (a container image) may tell dpkg to leave out manual pages and documents;
# those were checked unpacked above.
minimized=0
grep -rqs '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/ && minimized=1

# The files (not folders) that dpkg lists for the package $1.
files_of() { dpkg-query -L "$1" | while read -r path; do [ -f "$path" ] && echo "$path"; done; }
# None of the files $2… is left, and dpkg has forgotten the package $1.
all_gone() {
  local package=$1 path
  shift
  for path in "$@"; do [ ! -e "$path" ] || fail "$path is left after removing $package"; done
  if known "$package"; then fail "$package is still known to dpkg after its removal"; fi
}

try_installed_terminal() {
  [ "$(command -v attenuator)" = /usr/bin/attenuator ] || fail "attenuator is not on the PATH in /usr/bin"
  try_program attenuator
  if [ "$minimized" = 1 ]; then
    echo "check-package: dpkg leaves some paths out here (path-exclude); the installed files are not checked"
  else
    try_terminal_files ""
    [ "$(man -w attenuator)" = /usr/share/man/man1/attenuator.1.gz ] ||
      fail "man does not find the manual page"
  fi
  # bash-completion finds the completion by the command's name.
  bash -c 'source /usr/share/bash-completion/bash_completion
    __load_completion attenuator && complete -p attenuator' >/dev/null ||
    fail "bash-completion does not load the completion"
}

try_installed_window() {
  local font command window xvfb status
  try_window_files ""
  for font in /usr/share/consolefonts/Uni2-VGA14.psf.gz /usr/share/consolefonts/cp865-8x14.psf.gz; do
    [ -f "$font" ] || fail "the dependencies did not bring $font"
  done
  # The menu entry's command opens the window, on a virtual display when Xvfb is there.
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || return 0
  Xvfb -displayfd 1 -screen 0 1024x768x24 >"$scratch/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  command=$(sed -n 's/^Exec=//p' /usr/share/applications/attenuator.desktop)
  # shellcheck disable=SC2086  # the entry's command line, split as the desktop splits it
  DISPLAY=:$(cat "$scratch/display") $command </dev/null &
  window=$!
  if ! DISPLAY=:$(cat "$scratch/display") timeout 10 xdotool search --sync --name '^attenuator$' >/dev/null; then
    kill "$window" "$xvfb" 2>/dev/null
    fail "'$command' from the desktop entry opened no window"
  fi
  kill -TERM "$window"
  status=0
  wait "$window" || status=$?
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  [ "$status" = 143 ] || fail "the window ended with $status on SIGTERM"
  echo "check-package: the desktop entry's '$command' opens the window"
}

# attenuator first, then attenuator-window; attenuator-window removed first.
installing=1
dpkg -i "$terminal_deb" >/dev/null
try_installed_terminal
try_without_window attenuator
echo "check-package: attenuator alone works and sends --window to attenuator-window"
dpkg -i "$window_deb" >/dev/null
try_installed_window
echo "check-package: attenuator-window installed after attenuator works"
window_files=$(files_of attenuator-window)
dpkg -r attenuator-window >/dev/null
# shellcheck disable=SC2086  # one path a line, none with a space
all_gone attenuator-window $window_files
try_installed_terminal
try_without_window attenuator
terminal_files=$(files_of attenuator)
dpkg -r attenuator >/dev/null
# shellcheck disable=SC2086
all_gone attenuator $terminal_files
echo "check-package: removed attenuator-window, then attenuator, no file left"

# attenuator-window first: it unpacks but cannot be set up without attenuator. Then attenuator
# removed first: dpkg refuses while attenuator-window needs it, and apt takes both away.
dpkg --unpack "$window_deb" >/dev/null
if dpkg --configure attenuator-window >/dev/null 2>&1; then
  fail "attenuator-window was set up without attenuator"
fi
dpkg -i "$terminal_deb" >/dev/null
dpkg --configure attenuator-window >/dev/null
installed attenuator-window || fail "attenuator-window is not set up once attenuator is installed"
try_installed_terminal
try_installed_window
echo "check-package: attenuator-window unpacked before attenuator works"
window_files=$(files_of attenuator-window)
terminal_files=$(files_of attenuator)
if dpkg -r attenuator >/dev/null 2>&1; then fail "dpkg removed attenuator under attenuator-window"; fi
installed attenuator || fail "a refused removal left attenuator broken"
apt-get -o DPkg::Lock::Timeout=600 remove -y -qq attenuator >/dev/null
# shellcheck disable=SC2086
all_gone attenuator-window $window_files
# shellcheck disable=SC2086
all_gone attenuator $terminal_files
installing=0
echo "check-package: removed attenuator, which took attenuator-window with it, no file left"
