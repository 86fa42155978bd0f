#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop entry passes desktop-file-validate with neither error nor warning (its hints, such
# as two main categories, are only hints), and its icon is well-formed SVG.
# Usage: desktop_entry_test.sh attenuator.desktop attenuator.svg
set -uo pipefail
entry=$1 icon=$2
failed=0
report=$(desktop-file-validate "$entry" 2>&1) || failed=1
if grep -Eq 'error:|warning:' <<<"$report"; then failed=1; fi
[ -n "$report" ] && echo "$report"
xmllint --noout "$icon" || failed=1
grep -q '<svg[^>]*viewBox=' "$icon" || { echo "the icon has no viewBox: it cannot scale"; failed=1; }
[ "$failed" = 0 ] && echo "desktop entry and icon: valid"
exit "$failed"
