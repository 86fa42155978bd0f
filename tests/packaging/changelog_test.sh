#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's changelog has an entry for the version the program says it is.
# Usage: changelog_test.sh changelog VERSION
set -uo pipefail
first=$(head -n 1 "$1")
if [[ $first != "attenuator ($2) "* ]]; then
  echo "the changelog starts with '$first', not an entry for attenuator $2"
  exit 1
fi
echo "changelog: attenuator $2 on top"
