#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/fresh-machine-check.sh takes only whole numbers, stops its build and removes its work
# folder within seconds of an ending signal, and removes what a killed run left. The fresh root
# is a small stand-in, and chroot a stand-in that stands for the build: it ends at once, or
# hangs when asked to.
# Usage: fresh_machine_check_test.sh SOURCE_DIR (as root; status 77, skipped, otherwise)
set -uo pipefail
script=$1/scripts/fresh-machine-check.sh
if [ "$(id -u)" != 0 ]; then
  echo "fresh-machine-check needs root: not tested"
  exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fresh-machine-check-test.XXXXXX")
holder=
# shellcheck disable=SC2317  # run by the trap
finish() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null
  [ -f "$scratch/chroot.pid" ] && kill -KILL "$(cat "$scratch/chroot.pid")" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

mkdir -p "$scratch/bin" "$scratch/cache" "$scratch/work" "$scratch/fresh/etc" \
  "$scratch/fresh/proc" "$scratch/fresh/dev/pts" "$scratch/fresh/dev/shm" "$scratch/fresh/root"
tar -C "$scratch/fresh" -cf "$scratch/cache/bookworm-minbase-git-make.tar" .
cat >"$scratch/bin/chroot" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$scratch/chroot.args"
# Its number outside the script's process namespace, where the test looks for it.
read -r pid _ </proc/self/stat
echo "\$pid" >"$scratch/chroot.pid"
[ -e "$scratch/hang" ] && exec sleep 300
exit 0
EOF
chmod +x "$scratch/bin/chroot"

failed=0
fail() {
  echo "$*"
  failed=1
}
settings=(PATH="$scratch/bin:$PATH" FRESH_MACHINE_CACHE="$scratch/cache"
  FRESH_MACHINE_WORK="$scratch/work" FRESH_MACHINE_MINUTES=5)
check() { env "${settings[@]}" "$@"; }
workFolders() { find "$scratch/work" -mindepth 1 -maxdepth 1 -type d -name 'attenuator-fresh.*'; }

# Only whole numbers: anything else stops the script before it runs anything.
for jobs in x '1 2' "1; touch $scratch/injected" 0 -3 1e3 "4'"; do
  status=0
  check JOBS="$jobs" timeout 60 "$script" >"$scratch/out" 2>&1 || status=$?
  [ "$status" = 2 ] || fail "JOBS='$jobs' ended with status $status, not 2: $(cat "$scratch/out")"
  grep -q "JOBS must be a whole number" "$scratch/out" || fail "JOBS='$jobs' says: $(cat "$scratch/out")"
  [ ! -e "$scratch/chroot.args" ] || fail "JOBS='$jobs' reached the build"
done
[ ! -e "$scratch/injected" ] || fail "a JOBS value ran as shell text"
status=0
check JOBS=2 FRESH_MACHINE_MINUTES='1;' timeout 60 "$script" >"$scratch/out" 2>&1 || status=$?
[ "$status" = 2 ] || fail "FRESH_MACHINE_MINUTES='1;' ended with status $status, not 2"

# A whole run: the folder an earlier run left goes at the start, a running one's stays; the
# number of jobs reaches the build as an argument of its own; the work folder goes at the end.
mkdir -p "$scratch/work/attenuator-fresh.killed/root"
mkdir -p "$scratch/work/attenuator-fresh.running"
# The lock is held by the sleep itself, which is all there is to end.
(
  exec 9>"$scratch/work/attenuator-fresh.running/lock"
  flock 9
  exec sleep 120
) >/dev/null 2>&1 &
holder=$!
for _ in $(seq 50); do
  flock -n "$scratch/work/attenuator-fresh.running/lock" true 2>/dev/null || break
  sleep 0.1
done
status=0
check JOBS=3 timeout 120 "$script" >"$scratch/out" 2>&1 || status=$?
[ "$status" = 0 ] || fail "a run whose build passes ended with status $status: $(cat "$scratch/out")"
[ "$(tail -n 1 "$scratch/chroot.args" 2>/dev/null)" = 3 ] ||
  fail "the build was not given 3 jobs as an argument: $(cat "$scratch/chroot.args" 2>/dev/null)"
[ ! -e "$scratch/work/attenuator-fresh.killed" ] || fail "the folder of a killed run is still there"
[ -d "$scratch/work/attenuator-fresh.running" ] || fail "the folder of a running run was removed"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
holder=
rm -rf "$scratch/work/attenuator-fresh.running"
[ -z "$(workFolders)" ] || fail "left after a run: $(workFolders)"

# An ending signal, and being killed outright: the build ends and the work folder goes within
# seconds.
touch "$scratch/hang"
for signal in TERM KILL; do
  rm -f "$scratch/chroot.pid"
  env "${settings[@]}" JOBS=2 "$script" >"$scratch/out" 2>&1 &
  run=$!
  for _ in $(seq 600); do
    [ -s "$scratch/chroot.pid" ] && break
    sleep 0.1
  done
  [ -s "$scratch/chroot.pid" ] || { fail "$signal: the build did not start: $(cat "$scratch/out")"; kill -KILL "$run"; continue; }
  build=$(cat "$scratch/chroot.pid")
  started=$SECONDS
  kill -"$signal" "$run"
  wait "$run"
  status=$?
  for _ in $(seq 100); do
    kill -0 "$build" 2>/dev/null || [ -n "$(workFolders)" ] || break
    sleep 0.1
  done
  if kill -0 "$build" 2>/dev/null; then fail "$signal: the build still runs"; kill -KILL "$build"; fi
  [ -z "$(workFolders)" ] || fail "$signal: left $(workFolders)"
  [ $((SECONDS - started)) -le 15 ] || fail "$signal: $((SECONDS - started)) s to stop"
  [ "$signal" != TERM ] || [ "$status" = 143 ] || fail "TERM: status $status, not 143"
done

[ "$failed" = 0 ] && echo "fresh-machine-check: whole numbers only, stopped by signals, leftovers removed"
exit "$failed"
