#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page: groff and man render it without one warning, it has every section a reader
# looks for, it names every option that the completion offers, and it describes every option of
# the option table of `attenuator design` (as design_option_table prints it).
# Usage: manual_page_test.sh attenuator.1 attenuator.bash-completion design_option_table
set -uo pipefail
page=$1 completion=$2 table=$3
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

# Each option of the table stands in the usage of `attenuator design` and heads a paragraph of
# the options (after .TP), and each word of a word option is named.
synopsis=$(sed -n '/^\.SY "attenuator design"/,/^\.YS/p' "$page")
headings=$(grep -A1 '^\.TP' "$page")
options=$("$table") || { echo "cannot run $table"; failed=1; }
while read -r name _ _ words; do
  [ -n "$name" ] || continue
  roff=${name//-/\\-}
  # Not followed by more of a name: \-\-loss is not \-\-loss\-tolerance.
  pattern="${roff//\\/\\\\}([^a-z\\]|\\[^-]|$)"
  grep -qE -- "$pattern" <<<"$synopsis" || { echo "the usage of design lacks $name"; failed=1; }
  grep -qE -- "$pattern" <<<"$headings" || { echo "no paragraph of the options is on $name"; failed=1; }
  for word in $words; do
    grep -qF -- "${word//-/\\-}" "$page" || { echo "the page does not name $word of $name"; failed=1; }
  done
done <<<"$options"
[ "$(wc -l <<<"$options")" -gt 10 ] || { echo "too few options in the table: $options"; failed=1; }

[ "$failed" = 0 ] && echo "manual page: no warnings, every section and option"
exit "$failed"
