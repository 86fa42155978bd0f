#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page: groff and man render it without one warning, it has every section a reader
# looks for, and it names every option that the completion offers.
# Usage: manual_page_test.sh attenuator.1 attenuator.bash-completion
set -uo pipefail
page=$1 completion=$2
failed=0

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "groff -man -ww -z warns:"; echo "$warnings"; failed=1
fi
# As lintian reads it.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "man --warnings warns:"; echo "$warnings"; failed=1
fi

for section in NAME SYNOPSIS DESCRIPTION KEYS '"STREAM MODE"' DESIGN WINDOW ENVIRONMENT \
  '"EXIT STATUS"' EXAMPLES; do
  grep -qx "\.SH $section" "$page" || { echo "no section .SH $section"; failed=1; }
done

# Every option and word the completion offers, as the page writes it (\- for each hyphen).
words=$(grep -o -- '--[a-z-]*' "$completion" | sort -u)
words+=" $(grep -o '"t pi [^"$]*' "$completion" | tr -d '"')"
words+=" $(sed -n 's/.*"\(E6 [^"]*\)".*/\1/p; s/.*"\(text [^"]*\)".*/\1/p' "$completion")"
[ "$(wc -w <<<"$words")" -gt 30 ] || { echo "found too few words in $completion: $words"; failed=1; }
for word in $words; do
  roff=${word//-/\\-}
  grep -qF -- "$roff" "$page" || { echo "the page does not name $word"; failed=1; }
done

[ "$failed" = 0 ] && echo "manual page: no warnings, every section and option"
exit "$failed"
