#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and tests the committed HEAD as a new user's machine would: a fresh Debian 12 root
# (debootstrap --variant=minbase bookworm, the main archive only) with just git and make
# added, where root clones the repository and runs `make test`, which installs the rest.
# Usage (as root): scripts/fresh-machine-check.sh
# The archive is the one the machine's own apt sources name. The fresh root is kept as a
# tarball under /var/cache/attenuator-ci/ (remade after a week); every run unpacks a new copy
# in a work folder under /var/tmp/ (FRESH_MACHINE_CACHE and FRESH_MACHINE_WORK name others).
# JOBS (a whole number) is handed to make; FRESH_MACHINE_MINUTES (a whole number) bounds the
# build and tests (default 60).
# An ending signal (TERM, INT, HUP) stops the build within seconds and removes the work folder;
# a work folder that an earlier run left, killed outright, goes at the next start.
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cache=${FRESH_MACHINE_CACHE:-/var/cache/attenuator-ci}
tarball=$cache/bookworm-minbase-git-make.tar
work_parent=${FRESH_MACHINE_WORK:-/var/tmp}
minutes=${FRESH_MACHINE_MINUTES:-60}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The values reach make and timeout as arguments, never as shell text; only whole numbers pass.
for setting in "JOBS=$jobs" "FRESH_MACHINE_MINUTES=$minutes"; do
  if ! [[ ${setting#*=} =~ ^[1-9][0-9]{0,5}$ ]]; then
    echo "fresh-machine-check: ${setting%%=*} must be a whole number from 1, not '${setting#*=}'" >&2
    exit 2
  fi
done

if [ "$(id -u)" != 0 ]; then
  echo "fresh-machine-check: run as root (debootstrap and chroot need it)" >&2
  exit 1
fi
"$repo/scripts/ensure-tools.sh" fresh
# In a mount and process namespace of its own: the mounts in the root never reach the
# machine's, and every process the tests leave behind ends with the script. unshare waits for
# the script's copy in there and ignores TERM and INT meanwhile, so an ending signal reaches
# that copy by unshare's own end (--kill-child), as it does when this script is killed outright
# (--pdeathsig); this script returns once the copy has stopped its build and cleaned up.
if [ "${ATTENUATOR_FRESH_NAMESPACE:-}" != 1 ]; then
  setpriv --pdeathsig KILL -- unshare --mount --propagation private --pid --fork \
    --kill-child=TERM env ATTENUATOR_FRESH_NAMESPACE=1 "$0" "$@" &
  namespace=$!
  # shellcheck disable=SC2317  # run by the traps
  stopNamespace() {
    local copy copies
    trap '' INT TERM HUP  # a second signal must not cut the wait short
    copies=$(pgrep -P "$namespace" || true)
    kill -KILL "$namespace" 2>/dev/null || true
    for copy in $copies; do
      while [ -e "/proc/$copy" ] && [ "$(awk '{ print $3 }' "/proc/$copy/stat" 2>/dev/null)" != Z ]; do
        sleep 0.1
      done
    done
    exit "$1"
  }
  trap 'stopNamespace 130' INT
  trap 'stopNamespace 143' TERM
  trap 'stopNamespace 129' HUP
  status=0
  wait "$namespace" || status=$?
  exit "$status"
fi

started=$SECONDS
elapsed() { echo "fresh-machine-check: $1 after $((SECONDS - started)) s" >&2; }

# Each run holds the lock of its work folder while it lasts (every process of the run inherits
# it); a folder whose lock nobody holds is what a killed run left. Runs start one at a time.
mkdir -p "$work_parent"
exec 8>"$work_parent/attenuator-fresh.lock"
flock 8
for old in "$work_parent"/attenuator-fresh.*/; do
  [ -d "$old" ] || continue
  if flock -n "${old}lock" true 2>/dev/null; then
    echo "fresh-machine-check: removing ${old%/}, left by an earlier run" >&2
    rm -rf --one-file-system "${old%/}"
  fi
done
work=$(mktemp -d "$work_parent/attenuator-fresh.XXXXXX")
exec 9>"$work/lock"
flock 9
exec 8>&-
root=$work/root
mounted=()
partial=
child=
# shellcheck disable=SC2317  # run by the trap
cleanUp() {
  local i
  trap '' INT TERM HUP  # a second signal (unshare's end sends one) must not cut it short
  # In its namespace the script is process 1: every other process there is the run's.
  if [ "$$" = 1 ]; then kill -KILL -1 2>/dev/null || true; fi
  [ -z "$child" ] || wait "$child" 2>/dev/null || true
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
  [ -z "$partial" ] || rm -f "$partial"
}
trap cleanUp EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Runs a long step in the background and waits for it, so that an ending signal is handled at
# once rather than when the step is over.
inBackground() {
  local status=0
  "$@" &
  child=$!
  wait "$child" || status=$?
  child=
  return "$status"
}

# The fresh root, made once and cached while it is less than a week old.
if [ ! -s "$tarball" ] || [ -n "$(find "$tarball" -mtime +7)" ]; then
  # The mirror of bookworm's main archive from the machine's apt sources (one-line and deb822
  # files alike, as apt itself reads them).
  # shellcheck disable=SC2016  # apt's own fields
  mirror=$(apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
    awk '$2 == "bookworm" && $3 == "main" { print $1; exit }')
  if [ -z "$mirror" ]; then
    echo "fresh-machine-check: the apt sources name no archive with bookworm main" >&2
    exit 1
  fi
  mkdir -p "$cache" "$work/make"
  inBackground timeout 30m debootstrap --variant=minbase bookworm "$work/make" "$mirror" \
    >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; echo "fresh-machine-check: debootstrap failed" >&2; exit 1; }
  cp /etc/resolv.conf "$work/make/etc/resolv.conf"
  inBackground timeout 20m chroot "$work/make" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update -qq && apt-get install -y -qq git make >/dev/null && apt-get clean'
  # Written aside and renamed, so that a run beside this one never unpacks half a tarball.
  partial=$(mktemp "$tarball.XXXXXX")
  tar -C "$work/make" -cf "$partial" .
  chmod 644 "$partial"
  mv "$partial" "$tarball"
  partial=
  rm -rf --one-file-system "$work/make"
  elapsed "the fresh root was made"
fi

mkdir "$root"
tar -C "$root" -xf "$tarball"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The committed HEAD, as a bundle the root's own git clones from.
git -C "$repo" bundle create -q "$root/attenuator.bundle" HEAD
elapsed "the copy of the fresh root was ready"

mountInRoot() {
  local target=$root$1
  shift
  mount "$@" "$target"
  mounted+=("$target")
}
mountInRoot /proc -t proc proc
mountInRoot /dev --bind /dev
mountInRoot /dev/pts --bind /dev/pts
mountInRoot /dev/shm -t tmpfs tmpfs

status=0
# The number of jobs is the inner shell's first argument, not a part of its text.
# shellcheck disable=SC2016
inBackground timeout --kill-after=1m "${minutes}m" chroot "$root" /usr/bin/env -i HOME=/root \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm-256color \
  sh -c 'cd /root && git -c advice.detachedHead=false clone -q /attenuator.bundle attenuator &&
    cd attenuator && exec make test JOBS="$1"' fresh-machine "$jobs" ||
  status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "fresh-machine-check: make test did not end within $minutes minutes" >&2
fi
elapsed "make test ended with status $status"
exit "$status"
