#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the bash completion offers for a table of command lines, the word being completed last.
# Usage: bash bash_completion_test.sh attenuator.bash-completion
set -uo pipefail
# shellcheck source=../../packaging/attenuator.bash-completion
source "$1"

failed=0
passed=0
# expect "WHAT IT OFFERS" attenuator WORD... ; the last word is the one under the cursor.
expect() {
  local want=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _attenuator
  local got="${COMPREPLY[*]}"
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    echo "[$*]: offers '$got', expected '$want'"
    failed=$((failed + 1))
  fi
}

design_options="--zin --zout --loss --min-loss --pin --pout --power --series --derate --table --format --help"
networks="t pi bridged-t l h o splitter tee"

expect "design --window --scale --help --version" attenuator ""
expect "--window" attenuator --w
expect "$networks $design_options" attenuator design ""
expect "bridged-t" attenuator design b
expect "splitter" attenuator design sp
expect "--min-loss" attenuator design --mi
# Once the network is there, only the options; an option given is not offered again, and an
# option's value is not taken for the network.
expect "${design_options/--zin /}" attenuator design pi --zin 50 ""
expect "$networks ${design_options/--zin /}" attenuator design --zin 50 ""
expect "--series" attenuator design pi --zin 50 --se
expect "E6 E12 E24 E48 E96 E192 none" attenuator design pi --series ""
expect "E12 E192" attenuator design pi --series E1
expect "text json csv" attenuator design t --format ""
expect "json" attenuator design t --format j
# --format=json: bash splits the word at the "=".
expect "text json csv" attenuator design t --format =
expect "csv" attenuator design t --format = c
expect "${design_options/--format /}" attenuator design t --format = csv ""
# Numbers are the user's own.
expect "" attenuator design pi --loss ""
expect "" attenuator design pi --table ""
expect "1 2 3 4" attenuator --window --scale ""
expect "--window" attenuator --scale 2 ""
expect "--scale" attenuator --window ""

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
