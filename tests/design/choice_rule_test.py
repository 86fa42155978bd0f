# SPDX-License-Identifier: MIT
"""How the standard values are chosen is said once, in the help of --series: `attenuator design
--help` gives that sentence once and no other account of the choice, and the manual page and
the README give it word for word.

Usage: python3 choice_rule_test.py ATTENUATOR attenuator.1 README.md
"""

import re
import subprocess
import sys


def words(text):
    return " ".join(text.split())


def series_rule(usage):
    """The sentences of --series's help after its first: the rule of the choice."""
    match = re.search(r"^  --series NAME\s+(.*?)\n(?=  -)", usage, re.S | re.M)
    if not match:
        raise AssertionError(f"no --series in the usage:\n{usage}")
    help_text = words(match.group(1))
    first_end = help_text.find(". ")
    if first_end < 0:
        raise AssertionError(f"--series's help has one sentence: {help_text}")
    return help_text[first_end + 2:]


def main():
    program, page, readme = sys.argv[1:4]
    usage = subprocess.run([program, "design", "--help"], capture_output=True, text=True,
                           check=True).stdout
    rule = series_rule(usage)
    # As a reader of the page sees it: rendered in lines long enough to hold a paragraph.
    rendered = subprocess.run(["groff", "-man", "-Tascii", "-rLL=5000n", "-rHY=0", "-P-cbou",
                               page], capture_output=True, text=True, check=True).stdout
    with open(readme, encoding="utf-8") as readme_file:
        markdown = readme_file.read().replace("`", "")
    failed = []
    if words(usage).count(rule) != 1:
        failed.append(f"design --help gives the rule {words(usage).count(rule)} times")
    elif "chosen" in words(usage).replace(rule, ""):
        failed.append("design --help describes the choice a second time")
    for name, text in (("the manual page", rendered), ("the README", markdown)):
        if rule not in words(text):
            failed.append(f"{name} does not say: {rule}")
    for line in failed:
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
