#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the EXAMPLES of the manual page from a run of each example: the command as a reader
types it, then what the program printed, escaped for roff. Run it after a change of the
output, so that the page shows what the program does.

Usage: scripts/manual-examples.py [ATTENUATOR]   (build/attenuator by default)
"""

import os
import subprocess
import sys
import tempfile

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "attenuator.1")

# (what it shows, in roff; the command as typed; how to run it, in sh with $A for the program;
#  which part of the output to show)
EXAMPLES = [
    ("A PI pad for 100\\~W in and 1\\~W out between 50 and 50 ohms (20\\~dB), from a script; "
     "the last of its pages:",
     "printf 'xp100\\r1\\r50\\r50\\rn' | attenuator",
     "printf 'xp100\\r1\\r50\\r50\\rn' | \"$A\"", "last page"),
    ("The full-screen program in a window at twice its size:",
     "attenuator --window --scale 2", None, None),
    ("A 10\\~dB PI pad from 50 to 75 ohms for 10\\~W, with E24 parts and their ratings:",
     "attenuator design pi --zin 50 --zout 75 --loss 10 --power 10W",
     "\"$A\" design pi --zin 50 --zout 75 --loss 10 --power 10W", "all"),
    ("The minimum-loss pad from 600 to 50 ohms, in JSON:",
     "attenuator design l --zin 600 --zout 50 --min-loss --format json",
     "\"$A\" design l --zin 600 --zout 50 --min-loss --format json", "all"),
    ("A handbook table of 50\\~ohm T pads from 1 to 20\\~dB with E96 values, for a spreadsheet, "
     "and three of its columns:",
     "attenuator design t --table 1:20:1 --series E96 --format csv > t-pads.csv\n"
     "cut -d, -f4,8,10 t-pads.csv | head -n 7",
     "\"$A\" design t --table 1:20:1 --series E96 --format csv > t-pads.csv && "
     "cut -d, -f4,8,10 t-pads.csv | head -n 7", "all"),
    ("A 6\\~dB pad for 40\\~dBm (10\\~W) given as two powers:",
     "attenuator design t --pin 40dBm --pout 34dBm",
     "\"$A\" design t --pin 40dBm --pout 34dBm", "all"),
    ("A 20\\~dB PI pad as a SPICE subcircuit, for a simulator's\n.B .include\n"
     "(the element values are the E24 parts):",
     "attenuator design pi --loss 20 --power 10 --format spice > pad.cir",
     "\"$A\" design pi --loss 20 --power 10 --format spice > pad.cir && cat pad.cir", "all"),
]


def roff_line(line):
    """One line of text in a no-fill block: backslashes, hyphens and non-ASCII characters
    escaped, and a line that would read as a request guarded."""
    text = ""
    for character in line:
        if character == "\\":
            text += "\\e"
        elif character == "-":
            text += "\\-"
        elif character == "'":
            text += "\\(aq"
        elif ord(character) > 126:
            text += f"\\[u{ord(character):04X}]"
        else:
            text += character
    return "\\&" + text if text == "" or text[0] in ".'" else text


# What a typesetter without box drawing (groff's PostScript fonts) draws instead; a terminal
# shows the characters themselves.
FALLBACKS = {"\u2500": "\\-", "\u2502": "|", "\u250C": "+", "\u2510": "+", "\u2514": "+",
             "\u2518": "+", "\u252C": "+", "\u2534": "+", "\u251C": "+", "\u2524": "+",
             "\u253C": "+", "\u2588": "#", "\u2550": "=", "\u2551": "|", "\u2554": "+",
             "\u2557": "+", "\u255A": "+", "\u255D": "+"}


def fallbacks(lines):
    used = sorted({character for line in lines for character in line if character in FALLBACKS})
    return [f".fchar \\[u{ord(character):04X}] {FALLBACKS[character]}" for character in used]


def block(lines):
    return [".PP", ".RS 4", ".EX", *[roff_line(line) for line in lines], ".EE", ".RE"]


def output_of(program, command, part):
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run(["sh", "-c", command], cwd=folder, capture_output=True,
                                text=True, check=True, env={**os.environ, "A": program})
    text = result.stdout
    if part == "last page":
        text = text.split("\f")[-1]
    return text.strip("\n").split("\n")


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/attenuator")
    lines, everything = [], []
    for index, (what, typed, run, part) in enumerate(EXAMPLES):
        if index > 0:
            lines.append(".PP")
        lines.append(what)
        shown = ["$ " + line for line in typed.split("\n")]
        if run is not None:
            shown += output_of(program, run, part)
        lines += block(shown)
        everything += shown
    lines = [".SH EXAMPLES", *fallbacks(everything), *lines]
    with open(PAGE, encoding="utf-8") as page_file:
        page = page_file.read().split("\n")
    start = page.index(".SH EXAMPLES")
    end = next(i for i in range(start + 1, len(page)) if page[i].startswith(".SH "))
    page[start:end] = lines
    with open(PAGE, "w", encoding="utf-8") as page_file:
        page_file.write("\n".join(page))
    return 0


if __name__ == "__main__":
    sys.exit(main())
