#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Holds one build of `attenuator design` to another: a fixed list of several thousand command
# lines (every network and its aliases, every format, every option, tables, the step
# attenuator, the frequency response, the usage errors and --help), each run by both programs, whose standard output, standard error and exit
# status must agree byte for byte. The list is the same on every run: a systematic part and a
# part drawn from a fixed seed.
# Usage: scripts/compare-designs.sh OLD_BINARY NEW_BINARY   (JOBS= how many run at once, 4)
#        scripts/compare-designs.sh --list                  (the command lines, one a line)
set -euo pipefail
if [ "$#" -ne 2 ] && [ "${1:-}" != "--list" ]; then
  echo "usage: scripts/compare-designs.sh OLD_BINARY NEW_BINARY" >&2
  exit 2
fi
exec python3 - "$@" <<'PYTHON'
import concurrent.futures
import os
import random
import shlex
import subprocess
import sys

NETWORKS = ["t", "pi", "bridged-t", "l", "h", "o", "splitter"]
ALIASES = ["tee", "\u03c0", "T", "PI", "Bridged-T", "L", "H", "O", "Splitter", "TEE", "\u03a0"]
FORMATS = ["text", "json", "csv", "spice"]

# What each kind of network needs to be designed at all, in a few ways each.
def loss_ways(net):
    if net == "splitter":
        return [[], ["--zin", "75"], ["--zin", "600", "--zout", "600"]]
    if net == "l":
        return [["--zin", "600", "--zout", "50"], ["--zin", "50", "--zout", "75", "--min-loss"],
                ["--zin", "4.7", "--zout", "600"], ["--zin", "75", "--zout", "50", "--loss", "5.719"]]
    equal = net == "bridged-t"
    ways = [["--loss", "10"], ["--loss", "3,5"], ["--loss", "0.5"], ["--loss", "60"],
            ["--table", "1:6:1"], ["--table", "0.1:0.5:0.1"], ["--pin", "100", "--pout", "25.1189"],
            ["--zin", "75", "--loss", "20"], ["--zin", "600", "--loss", "6", "dB"]]
    if not equal:
        ways += [["--zin", "50", "--zout", "75", "--min-loss"],
                 ["--zin", "50", "--zout", "75", "--loss", "12"],
                 ["--zin", "600", "--zout", "50", "--table", "12:14:0.5"],
                 ["--zin", "50", "--zout", "75", "--loss", "5.719"]]
    return ways

BUNDLES = [
    [], ["--power", "10"], ["--power", "1", "--series", "E96"], ["--series", "none"],
    ["--series", "none", "--power", "250m"], ["--series", "E6"], ["--series", "E12", "--power", "2k"],
    ["--series", "E48"], ["--series", "E192", "--power", "40dBm"], ["--parts", "2"],
    ["--parts", "2", "--power", "10"], ["--parts", "2", "--tolerance", "1"],
    ["--parts", "2", "--tolerance", "5", "--alternatives", "2", "--power", "10"],
    ["--alternatives", "3"], ["--alternatives", "1", "--series", "E96"], ["--tolerance", "5"],
    ["--tolerance", "1", "--series", "none"], ["--derate", "1.5", "--power", "1"],
    ["--derate", "12.345678", "--power", "1"], ["--derate", "100", "--power", "1k"],
    ["--loss-tolerance", "0.05"], ["--min-return-loss", "40"],
    ["--loss-tolerance", "1", "--min-return-loss", "20", "--alternatives", "2"],
    ["--power", "1p"], ["--power", "10dBW", "--derate", "3"],
    ["--package", "1206", "--power", "1"], ["--package", "0603", "--power", "10", "--film", "thin"],
    ["--package", "2512", "--power", "5", "--ambient", "85", "--parts", "2"],
    ["--package", "0402", "--power", "100m", "--part-inductance", "1n"],
]

VALUES = {
    "--zin": ["50", "75", "600", "4k7", "62,5", "1M5", "2R2", "50ohm", "0", "-5", "5x", "1e-400",
              "1,000", "1e13", "1e-6", "1T", "49.999999"],
    "--zout": ["50", "75", "600", "300", "4k7", "50.000001", "0", "x", "1,000", "1e13"],
    "--loss": ["0.5", "3", "6", "10", "20", "40", "60.5", "100", "200", "200.0001", "0", "-3",
               "3dB", "ten", "0.001", "1e-400", "1,5", "1,500", "0e-400", "5.719", "0.0009"],
    "--table": ["1:20:1", "0.1:2:0.1", "6:8:0,5", "3:3:1", "1:3:0.25", "20:1:1", "1:2:0",
                "1:2", "a:b:c", "0.5:1.5:0.125", "1:100001:1", "1:20:1,125", "0:3:1",
                "190:201:1", "1e-400:1:0.1", "1:2:3:4", "0.001:0.004:0.001"],
    "--power": ["1", "10", "250m", "40dBm", "10dBW", "1k", "2k", "1p", "0", "-1", "1e13",
                "2,500mW", "1e-400mW", "-4000dBm", "123.46m"],
    "--pin": ["100", "10", "1", "40dBm", "0", "x"],
    "--pout": ["25.1189", "1", "10", "30dBm", "0", "2.511886431509580"],
    "--series": ["E6", "E12", "E24", "E48", "E96", "E192", "none", "e24", "X", "E3"],
    "--derate": ["1", "1.5", "2", "3", "12.345678", "100", "0.5", "101", "99.99999999999", "x"],
    "--loss-tolerance": ["0.1", "0.05", "0,05", "0", "1", "1e-7", "x"],
    "--min-return-loss": ["30", "20", "40", "0", "201", "200", "x"],
    "--parts": ["1", "2", "3", "x"],
    "--alternatives": ["0", "1", "3", "20", "21", "2.5", "-1", "x"],
    "--tolerance": ["1", "5", "0", "50", "51", "5%", "-1", "x"],
    "--format": FORMATS + ["xml", "JSON"],
    "--ways": ["2", "3", "4", "8", "16", "17", "1", "x"],
    "--package": ["0402", "0603", "0805", "1206", "2512", "9999"],
    "--film": ["thick", "thin", "x"],
    "--ambient": ["25", "70", "85", "125", "160", "-40"],
    "--part-inductance": ["0.4n", "1n", "0", "x"],
    "--part-capacitance": ["0.05p", "1p", "x"],
    "--pad-capacitance": ["0.1p", "x"],
}
SWITCHES = ["--min-loss", "--help", "-h"]
UNITS = {"--zin": ["ohm", "\u03a9", "R", "k\u03a9", "kohm"], "--loss": ["dB", "DB"],
         "--power": ["W", "mW"], "--pin": ["dBm"], "--pout": ["dBm", "DBM"],
         "--tolerance": ["%"], "--table": ["dB"]}

def systematic():
    lines = []
    for net in NETWORKS:
        ways = loss_ways(net)
        for fmt_index, fmt in enumerate(FORMATS):
            for bundle_index, bundle in enumerate(BUNDLES):
                # Every pairing of a way and a bundle, spread over the formats.
                for way_index, way in enumerate(ways):
                    if (way_index + bundle_index) % len(FORMATS) != fmt_index:
                        continue
                    format_option = [] if fmt == "text" and way_index % 2 else ["--format", fmt]
                    lines.append([net] + way + bundle + format_option)
    for alias in ALIASES:
        for fmt in FORMATS:
            need = ["--zin", "50", "--zout", "75"] if alias.lower() == "l" else ["--loss", "7"]
            lines.append([alias] + need + ["--power", "5", "--format", fmt])
    return lines

def fixed():
    return [
        [], ["--help"], ["-h"], ["t", "--loss", "x", "--help"], ["--help", "t"], ["x", "--loss", "3"],
        ["t"], ["t", "--loss"], ["t", "--loss", "--zin", "50"], ["t", "--loss", "3", "--foo"],
        ["t", "--loss", "3", "--loss", "4"], ["t", "--min-loss", "--min-loss"],
        ["t", "--min-loss=1"], ["t", "--loss=3", "--zin=75", "--format=json"],
        ["t", "pi", "--loss", "3"], ["t", "--loss", "3", "W"], ["t", "--loss", "3", "mW"],
        ["t", "--zin", "50", "kR", "--loss", "3"], ["t", "--loss", "3dB", "dB"],
        ["t", "--loss", "3", "--pin", "10", "--pout", "1"], ["t", "--pin", "10"],
        ["t", "--pout", "1"], ["t", "--pin", "1", "--pout", "10"], ["splitter", "--loss", "3"],
        ["splitter", "--zin", "50", "--zout", "75"], ["bridged-t", "--zout", "75", "--loss", "3"],
        ["l", "--loss", "3"], ["l", "--table", "1:2:1", "--zin", "600"], ["t", "--min-loss"],
        ["pi", "--zin", "50", "--zout", "75", "--loss", "1"], ["-", "--loss", "3"],
        ["-3", "--loss", "3"], ["t", "--loss", "-3"], ["t", "--zin", "5\u00a0"], ["t", "--loss", "3\x1b[2J"],
        ["t", "--loss", "3", "--parts", "2", "--series", "none"],
        ["t", "--loss", "3", "--alternatives", "2", "--series", "none"],
        ["pi", "--loss", "20", "--power", "10", "--parts", "2", "--tolerance", "5",
         "--alternatives", "3"],
        ["pi", "--zin", "49.999999", "--zout", "50.000001", "--loss", "12.3456", "--power",
         "123.46m"],
        ["t", "--zout", "50.000001", "--min-loss"], ["pi", "--loss", "200", "--power", "1p",
                                                     "--series", "E192"],
        ["t", "--table", "0.1:60:0.1", "--format", "csv"],
        ["pi", "--table", "0.1:60:0.1", "--series", "E96", "--format", "json"],
        ["o", "--table", "1:20:1", "--power", "40dBm", "--format", "json"],
        ["h", "--zin", "50", "--zout", "75", "--table", "6:8:0,5", "--format", "csv"],
        ["t", "--table", "1:200:0.5", "--power", "1", "--series", "E12"],
        ["pi", "--table", "1:40:1", "--format", "spice", "--power", "1"],
        ["t", "--loss", "6", "--power", "1", "--derate", "99.99999999999"],
        ["splitter", "--ways", "4", "--power", "1"], ["splitter", "--ways", "16", "--format", "spice"],
        ["splitter", "--ways", "3", "--package", "1206", "--power", "2"],
        ["splitter", "--ways", "8", "--format", "json"], ["splitter", "--ways", "5", "--format", "csv"],
        ["pi", "--loss", "20", "--power", "100", "--package", "0402"],
    ]

# The frequency response: text, Touchstone, JSON and CSV of a sweep, and a SPICE bench.
def sweeps():
    lines = []
    for net in ["t", "pi", "bridged-t", "h", "o", "splitter", "l"]:
        need = (["--zin", "50", "--zout", "75"] if net == "l" else
                [] if net == "splitter" else ["--loss", "10"])
        for fmt in FORMATS + ["touchstone"]:
            lines.append([net] + need + ["--package", "0603", "--frequency", "1M:3G:7",
                                         "--format", fmt])
        lines.append([net] + need + ["--format", "spice", "--bench"])
    return lines + [
        ["pi", "--loss", "10", "--frequency", "1M:1G"],
        ["pi", "--loss", "10", "--format", "touchstone"],
        ["pi", "--loss", "10", "--frequency", "1G:1M", "--package", "0603"],
        ["pi", "--loss", "10", "--frequency", "x", "--package", "0603"],
        ["t", "--loss", "6", "--frequency", "10M:2G:4", "--part-inductance", "1n",
         "--part-capacitance", "0.05p", "--pad-capacitance", "0.1p"],
        ["splitter", "--ways", "4", "--package", "1206", "--frequency", "1M:1G:3",
         "--format", "touchstone"],
        ["t", "--bench", "--loss", "3"],
    ]

def drawn(count):
    chooser = random.Random(20240611)
    lines = []
    names = list(VALUES)
    for _ in range(count):
        roll = chooser.random()
        if roll < 0.06:
            net = chooser.choice(ALIASES + ["x", "tt", ""])
        else:
            net = chooser.choice(NETWORKS)
        line = [net] if chooser.random() > 0.03 else []
        for option in chooser.sample(names, chooser.randint(1, 6)):
            value = chooser.choice(VALUES[option])
            if chooser.random() < 0.1:
                line.append(option + "=" + value)
            else:
                line += [option, value]
            if option in UNITS and chooser.random() < 0.15:
                line.append(chooser.choice(UNITS[option]))
        if chooser.random() < 0.1:
            line.insert(chooser.randint(1, len(line)), chooser.choice(SWITCHES[:1] * 5 + SWITCHES))
        lines.append(line)
    return lines

# The step attenuator: a bank of sections and the options it shares with a single pad.
def steps():
    banks = [["--sections", "1,2,4,8"], ["--sections", "0.5,1,2"], ["--bits", "3", "--step", "1"],
             ["--sections", "10"], ["--sections", "1,x"], ["--bits", "13", "--step", "1"], []]
    extras = [[], ["--network", "t"], ["--network", "bridged-t", "--zin", "75"],
              ["--series", "E96", "--power", "1"], ["--parts", "2"], ["--tolerance", "1"],
              ["--derate", "3", "--power", "10"], ["--loss-tolerance", "0.05"],
              ["--min-return-loss", "40"], ["--settings", "all"], ["--setting", "5"],
              ["--network", "h"], ["--loss", "3"], ["--alternatives", "2"], ["--series", "none"]]
    lines = [["step", "--help"], ["step"]]
    for b, bank in enumerate(banks):
        for e, extra in enumerate(extras):
            fmt = FORMATS[(b + e) % len(FORMATS)]
            lines.append(["step"] + bank + extra + ["--format", fmt])
    return lines

def command_lines():
    return systematic() + fixed() + steps() + sweeps() + drawn(2400)

def run(binary, line):
    done = subprocess.run([binary, "design"] + line, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=300)
    return done.returncode, done.stdout, done.stderr

def main():
    lines = command_lines()
    if sys.argv[1] == "--list":
        for line in lines:
            print(shlex.join(["attenuator", "design"] + line))
        return 0
    old, new = sys.argv[1], sys.argv[2]
    def compare(line):
        return line, run(old, line), run(new, line)
    differing = []
    statuses = {}
    jobs = int(os.environ.get("JOBS", "4"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for line, before, after in pool.map(compare, lines):
            statuses[before[0]] = statuses.get(before[0], 0) + 1
            if before != after:
                differing.append((line, before, after))
    for line, before, after in differing[:10]:
        print("differs: " + shlex.join(["attenuator", "design"] + line), file=sys.stderr)
        for what, a, b in (("status", before[0], after[0]), ("stdout", before[1], after[1]),
                           ("stderr", before[2], after[2])):
            if a != b:
                shown = lambda x: repr(x[:400]) if isinstance(x, bytes) else repr(x)
                print("  %s was %s\n  %s now %s" % (what, shown(a), what, shown(b)),
                      file=sys.stderr)
    summary = ", ".join("%d with status %d" % (n, s) for s, n in sorted(statuses.items()))
    print("compare-designs: %d command lines (%s); %d differ"
          % (len(lines), summary, len(differing)))
    return 1 if differing else 0

sys.exit(main())
PYTHON
