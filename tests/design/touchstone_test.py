# SPDX-License-Identifier: MIT
"""`attenuator design --format touchstone` read by Debian's python3-scikit-rf: version 1.1 files
(one impedance) and version 2.0 ones (each port's own) give the S-parameters of the design's
JSON within 1e-9, and its reader finds each port's reference impedance; a splitter's file has a port for its
input and one for each output. scikit-rf 0.15.4 predates the [Two-Port Data Order] keyword, so
that one line is taken out before reading: 21_12 is the order it reads.

Usage: python3 touchstone_test.py ATTENUATOR
"""

import json
import os
import subprocess
import sys
import tempfile

import skrf

COMMANDS = [
    "pi --loss 20 --package 0603 --frequency 1M:6G:201",
    "t --zin 50 --zout 75 --loss 12 --package 1206 --frequency 10M:3G:17",
    "pi --zin 600 --zout 50 --loss 30 --package 2512 --power 2 --frequency 1k:1G",
    "l --zin 50 --zout 300 --package 0805 --frequency 100M:10G:5",
    "h --zin 600 --zout 150 --loss 15 --package 0402 --film thin --frequency 1M:20G:11",
    "o --zin 100 --loss 6 --package 0603 --series none --frequency 2.4G:2.4G",
    "bridged-t --loss 10 --package 1206 --power 2 --frequency 1M:1G:31",
    "splitter --package 0603 --frequency 1M:10G:21",
    "splitter --ways 5 --zin 75 --package 1206 --frequency 1M:3G:7",
]

TOLERANCE = 1e-9


def run(arguments):
    result = subprocess.run(arguments, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(arguments)}: status {result.returncode}: {result.stderr}")
    return result.stdout


def check(program, command, folder):
    arguments = [program, "design", *command.split()]
    design = json.loads(run(arguments + ["--format", "json"]))
    text = run(arguments + ["--format", "touchstone"])
    ports = 2 + (int(design["ways"]) - 1 if design["network"] == "splitter" else 0)
    lines = text.splitlines()
    two_impedances = design["impedanceIn"] != design["impedanceOut"]
    wrong = []
    if two_impedances != ("[Version] 2.0" in lines):
        wrong.append("version 2.0 is for two impedances only")
    if not all(line.startswith("!") for line in lines[:3]):
        wrong.append("the file does not start with comments giving the design")
    lines = [line for line in lines if not line.lower().startswith("[two-port data order]")]
    path = os.path.join(folder, f"pad.s{ports}p")
    with open(path, "w", encoding="ascii") as touchstone:
        touchstone.write("\n".join(lines) + "\n")
    network = skrf.Network(path)
    response = design["frequencyResponse"]
    if network.s.shape != (len(response), ports, ports):
        return wrong + [f"scikit-rf reads {network.s.shape}"]
    references = [design["impedanceIn"]] + [design["impedanceOut"]] * (ports - 1)
    for k, point in enumerate(response):
        if abs(network.f[k] - point["frequency"]) > 1e-11 * point["frequency"]:
            wrong.append(f"frequency {network.f[k]!r}, not {point['frequency']!r}")
        for key, (i, j) in (("s11", (0, 0)), ("s21", (1, 0)), ("s12", (0, 1)), ("s22", (1, 1))):
            expected = complex(*point[key])
            if abs(network.s[k, i, j] - expected) > TOLERANCE:
                wrong.append(f"{key} at {point['frequency']!r} Hz: {network.s[k, i, j]!r}, "
                             f"not {expected!r}")
    # Its Network takes every port's impedance from the option line; its reader has each
    # port's own from [Reference].
    read = [float(r) for r in skrf.io.touchstone.Touchstone(path).reference]
    if read != references:
        wrong.append(f"the ports are referred to {read} ohm, not {references}")
    return wrong


def refused(program):
    """A table is one network a design: no one Touchstone file holds it."""
    result = subprocess.run([program, "design", "pi", "--table", "10:20:5", "--package", "0603",
                             "--frequency", "1M:1G", "--format", "touchstone"],
                            capture_output=True, text=True, check=False)
    if result.returncode != 2 or result.stdout or result.stderr.count("\n") != 1:
        return [f"a table as Touchstone: status {result.returncode}, {result.stderr!r}"]
    return []


def main():
    program = sys.argv[1]
    failed = refused(program)
    for command in COMMANDS:
        with tempfile.TemporaryDirectory() as folder:
            try:
                failed += [f"design {command}: {what}" for what in check(program, command, folder)]
            except AssertionError as error:
                failed.append(f"design {command}: {error}")
    for line in failed:
        print(line)
    if failed:
        return 1
    print(f"touchstone: {len(COMMANDS)} files read by scikit-rf as the tool figured them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
