# SPDX-License-Identifier: MIT
"""`attenuator design --format spice` simulated by ngspice: for a table of command lines over
every network, each subcircuit goes into a test bench of its own, and the operating point that
ngspice finds gives the figures of the same design's JSON.

The bench: a source of internal resistance Zin whose available power is the design's power, the
pad, and a load of Zout on each output; and the reverse, a source of internal resistance Zout at
the (first) output with Zin across the input, for the output's impedance. From it: the loss
-20 log10 |S21| = 10 log10(Pavailable / Pout) to 1e-6 dB, both return losses to 1e-4 dB, and each resistor's dissipation
to 1e-6 of itself (each part's, with two parts a position). With the exact values
(--series none) both ports must match perfectly.

The reference port of an unbalanced pad must be a node of the subcircuit's own, not the
simulator's ground: the forward bench returns it through a 0 V source, whose current must be
the whole return current of the pad, and the reverse bench floats on 1 Mohm to ground, which
must leave every figure as it is.

Usage: python3 spice_test.py ATTENUATOR
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

# Every network, with standard values and exact ones; between equal and unequal impedances;
# at the minimum loss (a wire in a T and an H, an open in a PI and an O); tables.
COMMANDS = [
    "t --loss 10 --power 1",
    "t --zin 50 --zout 600 --min-loss --power 100m --series E96",
    "t --zin 75 --zout 50 --loss 20 --power 10 --series none",
    "pi --loss 20 --power 100",
    "pi --zin 50 --zout 75 --min-loss --power 1",
    "pi --zin 600 --zout 50 --loss 30 --power 2 --series none",
    "pi --table 1:40:13 --power 1 --series E12",
    # Losses alike in six figures: the names are told apart.
    "t --table 10:10.000003:0.000001 --power 1",
    "bridged-t --loss 6 --power 2",
    "bridged-t --zin 600 --loss 40 --power 1 --series none",
    "l --zin 600 --zout 50 --power 1",
    "l --zin 50 --zout 300 --power 5 --series none",
    "h --zin 600 --zout 150 --loss 15 --power 0.5",
    "h --zin 50 --zout 600 --min-loss --power 100m --series none",
    "o --loss 6 --zin 100 --power 1 --series E6",
    "o --zin 75 --zout 300 --min-loss --power 1",
    "o --table 3:12:3 --zin 600 --power 1 --series none",
    "splitter --power 1",
    "splitter --zin 75 --power 20 --series none",
    "t --zin 1k --zout 100k --loss 45 --power 1m --series E192",
    # Two parts a position, in series and in parallel: each part an element of its own.
    "pi --loss 20 --power 10 --parts 2 --tolerance 5 --alternatives 3",
    "t --zin 50 --zout 75 --loss 12 --power 1 --parts 2 --series E12",
    "h --zin 600 --zout 150 --loss 15 --power 1 --parts 2",
    "o --table 6:10:2 --zin 300 --power 2 --parts 2 --series E6",
    "bridged-t --loss 10 --power 1 --parts 2",
    "l --zin 50 --zout 300 --power 1 --parts 2",
    "splitter --power 4 --parts 2 --series E12",
    # Equal parts of a package in parallel and in series, and splitters of more ways.
    "pi --loss 20 --power 5 --package 2512",
    "pi --loss 20 --power 5 --package 2512 --ambient 85 --series none",
    "t --zin 50 --zout 75 --loss 10 --power 3 --package 1206 --film thin --parts 2",
    "bridged-t --loss 30 --power 2 --package 2010 --series E96",
    "splitter --ways 3 --power 1",
    "splitter --ways 4 --power 2 --package 1206",
    "splitter --ways 16 --zin 75 --power 1 --series none",
]

LOSS_TOLERANCE = 1e-6  # dB
RETURN_LOSS_TOLERANCE = 1e-4  # dB
POWER_TOLERANCE = 1e-6  # of the dissipation
PERFECT_REFLECTION = 1e-9  # |reflection| of an exactly matched port


def run(arguments, **options):
    result = subprocess.run(arguments, capture_output=True, text=True, check=False, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(arguments)}: status {result.returncode}: {result.stderr}")
    return result.stdout


def subcircuits(netlist):
    """The name and the ports of each .subckt, in order."""
    found = []
    in_card = False
    for line in netlist.splitlines():
        if line.lower().startswith(".subckt "):
            words = line.split()
            found.append((words[1], words[2:]))
            in_card = True
        elif in_card and line.startswith("+"):
            found[-1][1].extend(line[1:].split())  # the card goes on
        else:
            in_card = False
    return found


def elements(netlist, name):
    """The resistors of the subcircuit `name`, lower-cased as ngspice names them."""
    inside, names = False, []
    for line in netlist.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0].lower() == ".subckt":
            inside = words[1] == name
        elif words[0].lower() == ".ends":
            inside = False
        elif inside and words[0][0] in "Rr":
            names.append(words[0].lower())
    return names


def bench(index, name, ports, design):
    """Two instances of the subcircuit `name`: xf<index> driven from its input, xr<index> from
    its output; returns the bench's lines and the vectors to print. In an unbalanced pad the
    forward instance's reference port returns to ground through the 0 V source vgf<index>, and
    the reverse bench's ground is the node r<index>g, 1 Mohm above ground."""
    z_in, z_out = design["impedanceIn"], design["impedanceOut"]
    emf = 2 * math.sqrt(design["powerIn"] * z_in)  # the available power into a matched pad
    f, r = f"f{index}", f"r{index}"
    balanced = ports == ["inp", "inn", "outp", "outn"]
    # The reverse bench's ground, and the outputs' return: their own nodes in a balanced pad.
    r_ground = "0" if balanced else f"{r}g"
    f_return, r_return = (f"{f}bn", f"{r}bn") if balanced else ("0", r_ground)
    lines = [f"vf{index} {f}s 0 dc {emf!r}", f"rsf{index} {f}s {f}a {z_in!r}",
             f"rlf{index} {f}b {f_return} {z_out!r}",
             f"vr{index} {r}s {r_return} dc 1", f"rsr{index} {r}s {r}b {z_out!r}",
             f"rtr{index} {r}a {r_ground} {z_in!r}"]
    if not balanced:
        lines += [f"vgf{index} {f}g 0 dc 0", f"rgr{index} {r_ground} 0 1e6"]
    if ports == ["in", "out", "ref"]:
        nodes = {"f": [f"{f}a", f"{f}b", f"{f}g"], "r": [f"{r}a", f"{r}b", r_ground]}
    elif balanced:
        nodes = {"f": [f"{f}a", "0", f"{f}b", f_return], "r": [f"{r}a", "0", f"{r}b", r_return]}
    elif ports[0] == "in" and ports[-1] == "ref" and ports[1:-1] == others(len(ports) - 2):
        # A splitter: every output after the first loaded on both benches.
        extra = [f"c{k}" for k in range(2, len(ports) - 1)]
        nodes = {"f": [f"{f}a", f"{f}b", *[f + e for e in extra], f"{f}g"],
                 "r": [f"{r}a", f"{r}b", *[r + e for e in extra], r_ground]}
        for e in extra:
            lines += [f"rl{e}f{index} {f}{e} 0 {z_out!r}",
                      f"rl{e}r{index} {r}{e} {r_ground} {z_out!r}"]
    else:
        raise AssertionError(f"{name}: ports {' '.join(ports)}")
    for side in ("f", "r"):
        lines.append(f"x{side}{index} {' '.join(nodes[side])} {name}")
    vectors = [f"v({f}a)", f"i(vf{index})", f"v({f}b)", f"v({r}b)", f"i(vr{index})"]
    if balanced:
        vectors += [f"v({f_return})", f"v({r_return})"]
    else:
        vectors += [f"i(vgf{index})", f"v({r_ground})"]
        vectors += [f"v({f}c{k})" for k in range(2, len(ports) - 1) if ports[1] == "out1"]
    return lines, vectors


def others(count):
    """The output ports of a splitter of `count` ways."""
    return [f"out{k}" for k in range(1, count + 1)] if count > 1 else ["out"]


def reflection(impedance, nominal):
    return abs((impedance - nominal) / (impedance + nominal))


def return_loss(impedance, nominal):
    gamma = reflection(impedance, nominal)
    return math.inf if gamma == 0 else -20 * math.log10(gamma)


def simulate(netlist_path, benches, prints):
    circuit = ["* benches", f".include {netlist_path}", *benches, ".control", "set numdgt=15",
               "op", *[f"print {vector}" for vector in prints], "quit 0", ".endc", ".end"]
    with tempfile.TemporaryDirectory() as home:
        path = os.path.join(home, "bench.cir")
        with open(path, "w", encoding="ascii") as bench_file:
            bench_file.write("\n".join(circuit) + "\n")
        # A home of its own, so that no .spiceinit of the user's changes the simulation.
        output = run(["ngspice", "-b", path], env={**os.environ, "HOME": home})
    if re.search(r"error|warning", output, re.IGNORECASE):
        raise AssertionError(f"ngspice says:\n{output}")
    values = {}
    for line in output.splitlines():
        match = re.fullmatch(r"\s*(\S+) = (\S+)\s*", line)
        if match:
            values[match.group(1).lower()] = float(match.group(2))
    missing = [vector for vector in prints if vector.lower() not in values]
    if missing:
        raise AssertionError(f"ngspice printed no {' '.join(missing)}:\n{output}")
    return values


def check(command, index, design, ports, resistors, values):
    """The figures of the bench against the design's; a list of what differs."""
    wrong = []
    z_in, z_out = design["impedanceIn"], design["impedanceOut"]
    v = lambda node: 0.0 if node == "0" else values[f"v({node})"]  # noqa: E731
    balanced = ports[3:] == ["outn"]
    r_ground = "0" if balanced else f"r{index}g"
    f_out_neg = f"f{index}bn" if balanced else "0"
    r_out_neg = f"r{index}bn" if balanced else r_ground
    current_in = -values[f"i(vf{index})"]
    power_out = (v(f"f{index}b") - v(f_out_neg)) ** 2 / z_out
    # |S21|^2 is the power into the load over the power the source has available.
    loss = 10 * math.log10(design["powerIn"] / power_out)
    impedance_in = v(f"f{index}a") / current_in
    impedance_out = (v(f"r{index}b") - v(r_out_neg)) / -values[f"i(vr{index})"]
    if not balanced:
        # What goes in at the input and does not leave by the loads comes back by the
        # reference port.
        outputs = [f"f{index}b"] + [f"f{index}c{k}" for k in range(2, len(ports) - 1)
                                    if ports[1] == "out1"]
        returned = current_in - sum(v(node) / z_out for node in outputs)
        sensed = values[f"i(vgf{index})"]
        if abs(sensed - returned) > 1e-9 * current_in:
            wrong.append(f"the reference port returns {sensed!r} A, not {returned!r}")
        if abs(v(r_ground)) > 1e-9:
            wrong.append(f"the pad floated on 1 Mohm is {v(r_ground)!r} V above ground")

    standard = design["withStandard"]
    expected_loss = standard["loss"] if standard else design["loss"]
    if abs(loss - expected_loss) > LOSS_TOLERANCE:
        wrong.append(f"loss {loss!r} dB, not {expected_loss!r}")
    for port, measured, nominal in (("in", impedance_in, z_in), ("out", impedance_out, z_out)):
        if standard is None:
            if reflection(measured, nominal) > PERFECT_REFLECTION:
                wrong.append(f"the exact values match the {port}put only to {measured!r} ohm")
            continue
        expected = standard[f"returnLoss{port.capitalize()}"]
        got = return_loss(measured, nominal)
        if expected is None:
            if got < 200:
                wrong.append(f"return loss {port} {got!r} dB, not a perfect match")
        elif abs(got - expected) > RETURN_LOSS_TOLERANCE:
            wrong.append(f"return loss {port} {got!r} dB, not {expected!r}")
    # Each element against its resistor's dissipation, or a pair's against its part's; a
    # resistor without an element (a wire, an open) dissipates nothing.
    expected_powers = {}
    for resistor in design["resistors"]:
        name = resistor["name"].lower()
        if resistor["connection"] != "single" and (standard or resistor["exact"] != 0):
            # Exact values come in parts only as equal parts in a package, which share alike.
            for number, part in enumerate(resistor["parts"], 1):
                expected_powers[f"{name}_{number}"] = (
                    part["powerStandard"] if standard
                    else resistor["powerExact"] / len(resistor["parts"]))
        else:
            expected_powers[name] = resistor["powerStandard" if standard else "powerExact"]
    for element in resistors:
        if element not in expected_powers:
            wrong.append(f"the element {element} is no resistor of the design")
    for element, expected in expected_powers.items():
        got = values.get(f"@r.xf{index}.{element}[p]", 0.0) if element in resistors else 0.0
        # A dissipation of 0 (the bridged T's R2 with exact values carries no current) is met
        # to double rounding of the power in.
        if abs(got - expected) > POWER_TOLERANCE * abs(expected) + 1e-15 * design["powerIn"]:
            wrong.append(f"{element} dissipates {got!r} W, not {expected!r}")
    return [f"design {command}, {index}: {what}" for what in wrong]


def main():
    program = sys.argv[1]
    failed, count = [], 0
    with tempfile.TemporaryDirectory() as folder:
        for number, command in enumerate(COMMANDS):
            arguments = [program, "design", *command.split()]
            designs = json.loads(run(arguments + ["--format", "json"]))
            if not isinstance(designs, list):
                designs = [designs]
            netlist = run(arguments + ["--format", "spice"])
            path = os.path.join(folder, f"pads{number}.cir")
            with open(path, "w", encoding="ascii") as netlist_file:
                netlist_file.write(netlist)
            found = subcircuits(netlist)
            names = [name for name, _ in found]
            if (len(found) != len(designs) or len(set(names)) != len(names)
                    or not all(re.fullmatch(r"PAD_[A-Z0-9_]+", name) for name in names)):
                failed.append(f"design {command}: subcircuits {names} for {len(designs)} designs")
                continue
            failed += [f"design {command}: a line of {len(line)} columns: {line}"
                       for line in netlist.splitlines() if len(line) > 80]
            benches, prints, parts = [], [], []
            for index, ((name, ports), design) in enumerate(zip(found, designs)):
                lines, vectors = bench(index, name, ports, design)
                resistors = elements(netlist, name)
                benches += lines
                prints += vectors + [f"@r.xf{index}.{element}[p]" for element in resistors]
                parts.append((index, design, ports, resistors))
            values = simulate(path, benches, prints)
            for index, design, ports, resistors in parts:
                failed += check(command, index, design, ports, resistors, values)
                count += 1
    for line in failed:
        print(line)
    if failed:
        return 1
    print(f"spice: {count} subcircuits of {len(COMMANDS)} command lines simulated as designed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
