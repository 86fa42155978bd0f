# SPDX-License-Identifier: MIT
"""`attenuator design --format spice --bench` run by ngspice as it is written, for a table of
designs with the parasitics of a package: every network, splitters of several ways, positions of
N parts in series and in parallel, three packages and unequal impedances.

For each design the deck's operating point and S-parameter analysis against the design's JSON:
|S21| within 0.01 dB and |S11|, |S22| within 0.1 dB at every swept frequency (1 MHz to
100 GHz, ten points a decade, ngspice's own points), each part's dissipation within 0.1 %; and
ngspice's own Touchstone file (wrs2p, or every S-parameter for a splitter) against the tool's
within 1e-6.

Usage: python3 spice_sweep_test.py ATTENUATOR
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

SWEEP = "1M:100G:51"  # ten points a decade, which ngspice's `sp dec 10` sweeps too

COMMANDS = [
    "t --loss 10 --package 0603",
    "t --zin 50 --zout 75 --loss 12 --package 1206 --power 1",
    "t --zin 50 --zout 600 --min-loss --package 0805 --series E96",
    "t --loss 30 --package 0402 --film thin --series none",
    "pi --loss 20 --package 0603",
    "pi --loss 40 --package 1206",
    "pi --loss 3 --package 0402 --film thin",
    "pi --zin 600 --zout 50 --loss 30 --package 2512 --power 2",
    "pi --zin 50 --zout 75 --min-loss --package 0603",
    "pi --loss 20 --power 5 --package 2512",
    "pi --loss 20 --power 5 --package 2512 --ambient 85",
    "pi --loss 10 --power 1 --package 0805 --series E12",
    "pi --loss 6 --package 0603 --parts 2",
    "bridged-t --loss 6 --package 0603",
    "bridged-t --zin 600 --loss 20 --package 1206 --power 1",
    "l --zin 600 --zout 50 --package 0603",
    "l --zin 50 --zout 300 --package 1206 --power 2",
    "h --zin 600 --zout 150 --loss 15 --package 0603",
    "h --zin 600 --zout 600 --loss 20 --package 1206 --power 2",
    "h --zin 50 --zout 600 --min-loss --package 0402 --film thin",
    "o --loss 6 --zin 100 --package 0603",
    "o --zin 75 --zout 300 --min-loss --package 1206",
    "o --zin 600 --loss 10 --package 1206 --power 0.5",
    "splitter --package 0603",
    "splitter --zin 75 --package 2512 --power 2",
    "splitter --ways 3 --package 0603",
    "splitter --ways 4 --package 0402 --film thin --power 0.5",
    "splitter --ways 5 --package 1206",
    "t --loss 20 --package 0603 --part-inductance 1n --part-capacitance 0.1p --pad-capacitance 0.2p",
    "pi --loss 15 --part-inductance 0.5n --part-capacitance 0.08p --pad-capacitance 0.06p",
    "pi --zin 75 --zout 75 --loss 10 --power 1 --package 1206 --film thin",
    "t --loss 6 --power 20 --package 2512",
]

LOSS_TOLERANCE = 0.01  # dB, |S21|
RETURN_LOSS_TOLERANCE = 0.1  # dB, |S11| and |S22|
POWER_TOLERANCE = 1e-3  # of the dissipation
TOUCHSTONE_TOLERANCE = 1e-6  # each real and imaginary part


def run(arguments, **options):
    result = subprocess.run(arguments, capture_output=True, text=True, check=False, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(arguments)}: status {result.returncode}: {result.stderr}")
    return result.stdout


def decibels(re_part, im_part):
    magnitude = math.hypot(re_part, im_part)
    return math.inf if magnitude == 0 else -20 * math.log10(magnitude)


def touchstone_values(text):
    """The numbers of a Touchstone file's data lines, in order: after its option line and,
    in version 2.0, between [Network Data] and [End]."""
    values, data = [], "[Version]" not in text
    for line in text.splitlines():
        line = line.split("!", 1)[0].strip()
        if line.lower() == "[network data]":
            data = True
        elif line.lower() == "[end]":
            data = False
        elif data and line and not line.startswith("#"):
            values += [float(word) for word in line.split()]
    return values


def simulate(deck, folder, ports):
    """ngspice on the deck with two more lines: every S-parameter to a file at full precision
    and, for a two-port, its own Touchstone file. Returns the printed vectors, the data rows
    and the Touchstone text (empty for more ports)."""
    data = os.path.join(folder, "s.dat")
    s2p = os.path.join(folder, "ngspice.s2p")
    names = [f"s_{i}_{j}" for i in range(1, ports + 1) for j in range(1, ports + 1)]
    extra = ["set wr_singlescale", "option numdgt=15", f"wrdata {data} {' '.join(names)}"]
    if ports == 2:
        extra.append(f"wrs2p {s2p}")
    if deck.count("\nquit 0\n.endc\n") != 1:
        raise AssertionError("the deck's control block does not end in quit 0")
    deck = deck.replace("\nquit 0\n.endc\n", "\n" + "\n".join(extra) + "\nquit 0\n.endc\n")
    path = os.path.join(folder, "deck.cir")
    with open(path, "w", encoding="ascii") as deck_file:
        deck_file.write(deck)
    # A home of its own, so that no .spiceinit of the user's changes the simulation.
    output = run(["ngspice", "-b", path], env={**os.environ, "HOME": folder}, cwd=folder)
    if re.search(r"error|warning", output, re.IGNORECASE):
        raise AssertionError(f"ngspice says:\n{output}")
    printed = {}
    for line in output.splitlines():
        match = re.fullmatch(r"\s*(@\S+) = (\S+)\s*", line)
        if match:
            printed[match.group(1).lower()] = float(match.group(2))
    rows = []
    with open(data, encoding="ascii") as data_file:
        for line in data_file:
            words = [float(word) for word in line.split()]
            # The frequency, then each vector's real and imaginary parts.
            rows.append((words[0], [complex(words[1 + 2 * k], words[2 + 2 * k])
                                    for k in range(len(names))]))
    touchstone = ""
    if ports == 2:
        with open(s2p, encoding="ascii") as s2p_file:
            touchstone = s2p_file.read()
    return printed, rows, touchstone


def expected_powers(design):
    """Each resistor element's dissipation as the JSON gives it, by ngspice's name."""
    powers = {}
    for resistor in design["resistors"]:
        name = resistor["name"].lower()
        value = resistor["standard"] if design["series"] else resistor["exact"]
        if value is None or value == 0:
            continue  # an open or a wire: no element
        standard = design["series"] is not None
        if resistor["connection"] != "single" and len(resistor["parts"]) > 1:
            for number, part in enumerate(resistor["parts"], 1):
                powers[f"{name}_{number}"] = part["powerStandard"]
        else:
            powers[name] = resistor["powerStandard" if standard else "powerExact"]
    return powers


def check(command, design, deck, folder, program):
    """The deck's figures against the design's; a list of what differs."""
    wrong = []
    ports = 2 + (int(design["ways"]) - 1 if design["network"] == "splitter" else 0)
    printed, rows, wrs2p = simulate(deck, folder, ports)
    response = design["frequencyResponse"]
    if len(rows) != len(response):
        return [f"ngspice swept {len(rows)} frequencies, the tool {len(response)}"]
    for (frequency, s), point in zip(rows, response):
        if abs(frequency - point["frequency"]) > 1e-9 * frequency:
            wrong.append(f"ngspice at {frequency!r} Hz, the tool at {point['frequency']!r} Hz")
            break
        got = {"s11": s[0], "s21": s[ports], "s22": s[ports + 1]}
        for key, tolerance in (("s21", LOSS_TOLERANCE), ("s11", RETURN_LOSS_TOLERANCE),
                               ("s22", RETURN_LOSS_TOLERANCE)):
            ours = decibels(*point[key])
            theirs = decibels(got[key].real, got[key].imag)
            if not abs(ours - theirs) <= tolerance:
                wrong.append(f"{key} at {frequency:.6g} Hz: {ours!r} dB, ngspice {theirs!r} dB")
    # The dissipations at the operating point: the design's with a power; without one the
    # bench drives 1 W and the JSON has no figures, but every part is printed.
    powers = expected_powers(design)
    for element, expected in powers.items():
        got = printed.get(f"@r.x1.{element}[p]")
        if got is None:
            wrong.append(f"ngspice printed no dissipation of {element}")
        elif expected is not None and abs(got - expected) > POWER_TOLERANCE * abs(expected) + 1e-12:
            wrong.append(f"{element} dissipates {got!r} W, not {expected!r}")
    extra = set(key[len("@r.x1."):-len("[p]")] for key in printed) - set(powers)
    if extra:
        wrong.append(f"elements {sorted(extra)} are no parts of the design")
    # ngspice's S-parameters against the tool's Touchstone file, value for value.
    ours = touchstone_values(run([program, "design", *command.split(), "--frequency", SWEEP,
                                  "--format", "touchstone"]))
    if ports == 2:
        theirs = touchstone_values(wrs2p)
    else:
        theirs = []
        for frequency, s in rows:
            theirs.append(frequency)
            for value in s:
                theirs += [value.real, value.imag]
    if len(ours) != len(theirs):
        wrong.append(f"Touchstone: {len(ours)} numbers, ngspice's {len(theirs)}")
    else:
        stride = 1 + 2 * ports * ports
        for k, (a, b) in enumerate(zip(ours, theirs)):
            frequency = k % stride == 0
            tolerance = 1e-6 * abs(a) if frequency else TOUCHSTONE_TOLERANCE
            if abs(a - b) > tolerance:
                wrong.append(f"Touchstone number {k}: {a!r}, ngspice's {b!r}")
                break
    return [f"design {command}: {what}" for what in wrong]


def check_command(program, command):
    """What differs for one command line, in a folder of its own."""
    arguments = [program, "design", *command.split(), "--frequency", SWEEP]
    with tempfile.TemporaryDirectory() as folder:
        try:
            design = json.loads(run(arguments + ["--format", "json"]))
            deck = run(arguments + ["--format", "spice", "--bench"])
            return check(command, design, deck, folder, program)
        except AssertionError as error:
            return [f"design {command}: {error}"]


def main():
    program = sys.argv[1]
    # One deck after another: the rest of the suite runs beside this test on the other
    # processors, which a pool of its own would only take from them.
    results = [check_command(program, command) for command in COMMANDS]
    failed = [line for result in results for line in result]
    for line in failed:
        print(line)
    if failed:
        return 1
    print(f"spice sweep: {len(COMMANDS)} decks run by ngspice as the tool figured them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
