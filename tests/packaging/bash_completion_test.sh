#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the bash completion offers for a table of command lines, the word being completed last.
# The options of `attenuator design` come from its option table, as design_option_table prints
# it, so that the completion follows every option added there.
# Usage: bash bash_completion_test.sh attenuator.bash-completion design_option_table
set -uo pipefail
table=$("$2") || { echo "cannot run $2"; exit 1; }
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

design_options=$(cut -d' ' -f1 <<<"$table" | tr '\n' ' ')
design_options=${design_options% }
networks="t pi bridged-t l h o splitter tee step"

# Every option of the table: a word option offers its words, any other value is the user's
# own, and a value is never taken for the network.
while read -r name kind _ words; do
  case $kind in
    word) expect "$words" attenuator design pi "$name" "" ;;
    number | range) expect "" attenuator design pi "$name" "" ;;
  esac
  if [ "$kind" != switch ]; then
    COMP_WORDS=(attenuator design "$name" 1 "")
    COMP_CWORD=4
    _attenuator
    [[ " ${COMPREPLY[*]} " == " $networks "* ]] || {
      echo "[attenuator design $name 1]: the value is taken for the network: '${COMPREPLY[*]}'"
      failed=$((failed + 1))
    }
  fi
done <<<"$table"

expect "design --window --help --version" attenuator ""
expect "" attenuator --sc
expect "--window" attenuator --w
expect "$networks $design_options" attenuator design ""
expect "bridged-t" attenuator design b
expect "splitter" attenuator design sp
expect "splitter step" attenuator design s
expect "--sections --series --settings --setting" attenuator design step --se
expect "pi t bridged-t" attenuator design step --network ""
expect "--step" attenuator design step --bits 7 --st
expect "" attenuator design step --bits ""
expect "--min-loss --min-return-loss" attenuator design --mi
# Once the network is there, only the options; an option given is not offered again, and an
# option's value is not taken for the network.
expect "${design_options/--zin /}" attenuator design pi --zin 50 ""
expect "$networks ${design_options/--zin /}" attenuator design --zin 50 ""
expect "--series" attenuator design pi --zin 50 --se
expect "E6 E12 E24 E48 E96 E192 none" attenuator design pi --series ""
expect "E12 E192" attenuator design pi --series E1
expect "text json csv spice touchstone" attenuator design t --format ""
expect "json" attenuator design t --format j
# --format=json: bash splits the word at the "=".
expect "text json csv spice touchstone" attenuator design t --format =
expect "csv" attenuator design t --format = c
expect "${design_options/--format /}" attenuator design t --format = csv ""
# Numbers are the user's own.
expect "" attenuator design pi --loss ""
expect "" attenuator design pi --table ""
# Every scale from 1 to 16; --scale alone is an error, so it comes only after --window.
expect "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16" attenuator --window --scale ""
expect "1 10 11 12 13 14 15 16" attenuator --window --scale 1
expect "--window" attenuator --scale 2 ""
expect "--scale" attenuator --window ""
# Nothing goes with --help or --version.
expect "" attenuator --help ""
expect "" attenuator --version ""
expect "" attenuator design --help ""
expect "" attenuator design pi --help --l
# The loss is given one way: after any of them, none of the others.
choice="--loss-tolerance --min-return-loss --parts --alternatives --tolerance --ways --package"
choice+=" --film --ambient --part-inductance --part-capacitance --pad-capacitance"
outputs="--frequency --flatness --bandwidth-return-loss --format --bench --help"
loss_free="--zin --zout --power --series --derate $choice $outputs"
expect "$loss_free" attenuator design t --loss 6 ""
expect "$loss_free" attenuator design t --min-loss ""
expect "$loss_free" attenuator design t --table 1:20:1 ""
expect "--zin --zout --pout --power --series --derate $choice $outputs" attenuator design t --pin 10 ""
expect "--zin --zout --pin --power --series --derate $choice $outputs" attenuator design t --pout 1 ""
expect "--power --parts --package --part-inductance --part-capacitance --pad-capacitance" \
  attenuator design t --loss 6 --p
expect "1206 1210" attenuator design pi --loss 20 --package 12
expect "1 2" attenuator design t --loss 6 --parts ""
expect "" attenuator design t --loss 6 --tolerance ""

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
