#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the examples of the manual page and the README from a run of each: the command as a
reader types it, then what the program printed (escaped for roff in the manual page). In the
README that is every fenced block of `$ attenuator design …` commands, and the netlist of
`--format spice` beside its run in ngspice. Run it after a change of the output, so that both
show what the program does.

Usage: scripts/refresh-examples.py [ATTENUATOR]   (build/attenuator by default)
"""

import html
import os
import re
import subprocess
import sys
import tempfile

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PAGE = os.path.join(TOP, "packaging", "attenuator.1")
README = os.path.join(TOP, "README.md")

# The README's test bench around the netlist of `design pi --loss 20 --power 10 --format spice`:
# a source of 10 W available (2 sqrt(10 W x 50 ohm) behind 50 ohm) and a 50 ohm load.
BENCH = """* The pad between a 50 ohm source of 10 W available and a 50 ohm load
.include pad.cir
V1 source 0 dc 44.721359549995796
Rs source in 50
X1 in out 0 PAD_PI_20DB
RL out 0 50
.control
set numdgt=7
op
let zin = v(in) / -i(V1)
let loss = 10 * log10(10 / (v(out)^2 / 50))
let returnloss = -db((zin - 50) / (zin + 50))
print loss returnloss zin
print @r.x1.r4[p] @r.x1.r5[p] @r.x1.r6[p]
quit 0
.endc
.end
"""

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


def refresh_manual_page(program):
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


def run_shown(program, command, folder):
    """What `command` (as typed, with `attenuator` for the program) prints, errors included."""
    words = command.split()
    result = subprocess.run([program, *words[1:]], cwd=folder, capture_output=True, text=True,
                            check=False)
    return (result.stdout + result.stderr).rstrip("\n").split("\n")


def refresh_design_blocks(program, readme):
    """Every fenced block of `$ attenuator design` commands, each followed by its output."""
    def block(match):
        commands = [line[2:] for line in match.group(1).split("\n") if line.startswith("$ ")]
        lines = []
        with tempfile.TemporaryDirectory() as folder:
            for command in commands:
                lines += ["$ " + command, *run_shown(program, command, folder)]
        return "```\n" + "\n".join(lines) + "\n```"
    return re.sub(r"```\n(\$ attenuator design [^`]*?)\n```", block, readme)


def refresh_spice_table(program, readme):
    """The netlist and its ngspice run, side by side in a table of two preformatted cells."""
    with tempfile.TemporaryDirectory() as folder:
        netlist = subprocess.run([program, "design", "pi", "--loss", "20", "--power", "10",
                                  "--format", "spice"], capture_output=True, text=True,
                                 check=True).stdout
        with open(os.path.join(folder, "pad.cir"), "w", encoding="ascii") as pad:
            pad.write(netlist)
        with open(os.path.join(folder, "bench.cir"), "w", encoding="ascii") as bench:
            bench.write(BENCH)
        # A home of its own, so that no .spiceinit of the user's changes the run.
        run = subprocess.run(["ngspice", "-b", "bench.cir"], cwd=folder, capture_output=True,
                             text=True, check=True, env={**os.environ, "HOME": folder})
    shown = [line for line in (run.stdout + run.stderr).split("\n") if line.strip()]
    left = ("$ attenuator design pi --loss 20 --power 10 \\\n    --format spice > pad.cir\n"
            "$ cat pad.cir\n" + netlist.rstrip("\n"))
    right = "$ cat bench.cir\n" + BENCH.rstrip("\n") + "\n$ ngspice -b bench.cir\n" + "\n".join(shown)
    table = ("<table>\n<tr><th>The netlist</th><th>ngspice on a test bench around it</th></tr>\n"
             f"<tr><td>\n<pre>\n{html.escape(left, quote=False)}\n</pre>\n</td><td>\n<pre>\n"
             f"{html.escape(right, quote=False)}\n</pre>\n</td></tr>\n</table>")
    start = readme.index("<table>\n<tr><th>The netlist</th>")
    end = readme.index("</table>", start) + len("</table>")
    return readme[:start] + table + readme[end:]


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/attenuator")
    refresh_manual_page(program)
    with open(README, encoding="utf-8") as readme_file:
        readme = readme_file.read()
    readme = refresh_spice_table(program, refresh_design_blocks(program, readme))
    with open(README, "w", encoding="utf-8") as readme_file:
        readme_file.write(readme)
    return 0


if __name__ == "__main__":
    sys.exit(main())
