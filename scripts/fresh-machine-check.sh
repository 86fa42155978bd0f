#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and tests the committed HEAD as a new user's machine would: a fresh Debian 12 root
# (debootstrap --variant=minbase bookworm, the main archive only) with just git and make
# added, where root clones the repository and runs `make test`, which installs the rest.
# Usage (as root): scripts/fresh-machine-check.sh
# The archive is the one the machine's own apt sources name. The fresh root is kept as a
# tarball under /var/cache/attenuator-ci/ (remade after a week); every run unpacks a new copy.
# JOBS is handed to make; FRESH_MACHINE_MINUTES bounds the build and tests (default 60).
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cache=/var/cache/attenuator-ci
tarball=$cache/bookworm-minbase-git-make.tar
minutes=${FRESH_MACHINE_MINUTES:-60}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ "$(id -u)" != 0 ]; then
  echo "fresh-machine-check: run as root (debootstrap and chroot need it)" >&2
  exit 1
fi
"$repo/scripts/ensure-tools.sh" fresh
# In a mount and process namespace of its own: the mounts in the root never reach the
# machine's, and every process the tests leave behind ends with the script.
if [ "${ATTENUATOR_FRESH_NAMESPACE:-}" != 1 ]; then
  exec unshare --mount --propagation private --pid --fork --kill-child=TERM \
    env ATTENUATOR_FRESH_NAMESPACE=1 "$0" "$@"
fi

# The mirror of bookworm's main archive from the machine's apt sources (one-line and deb822
# files alike, as apt itself reads them).
mirror=$(apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
  awk '$2 == "bookworm" && $3 == "main" { print $1; exit }')
if [ -z "$mirror" ]; then
  echo "fresh-machine-check: the apt sources name no archive with bookworm main" >&2
  exit 1
fi

started=$SECONDS
elapsed() { echo "fresh-machine-check: $1 after $((SECONDS - started)) s" >&2; }

work=$(mktemp -d /var/tmp/attenuator-fresh.XXXXXX)
root=$work/root
mounted=()
partial=
cleanUp() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$work"
  [ -z "$partial" ] || rm -f "$partial"
}
trap cleanUp EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The fresh root, made once and cached while it is less than a week old.
if [ ! -s "$tarball" ] || [ -n "$(find "$tarball" -mtime +7)" ]; then
  mkdir -p "$cache" "$work/make"
  timeout 30m debootstrap --variant=minbase bookworm "$work/make" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; echo "fresh-machine-check: debootstrap failed" >&2; exit 1; }
  cp /etc/resolv.conf "$work/make/etc/resolv.conf"
  timeout 20m chroot "$work/make" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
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
timeout --kill-after=1m "${minutes}m" chroot "$root" /usr/bin/env -i HOME=/root \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm-256color \
  sh -c "cd /root && git -c advice.detachedHead=false clone -q /attenuator.bundle attenuator && cd attenuator && make test JOBS=$jobs" ||
  status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "fresh-machine-check: make test did not end within $minutes minutes" >&2
fi
elapsed "make test ended with status $status"
exit "$status"
