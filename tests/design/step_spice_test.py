# SPDX-License-Identifier: MIT
"""`attenuator design step --format spice` simulated by ngspice: the netlist of each of 20
settings of a 7-section bank in a bench of its own, whose operating point gives the setting's
loss and both return losses, held to the same bank's JSON. The netlist of every setting (its
.alter blocks, which ngspice does not read) is simulated block by block, each block's switch
parameters put in place of the first ones.

The bench: a source of 50 ohms whose available power is 1 W into the bank, a load of 50 ohms,
the bank's reference port returned to ground through a 0 V source; and the reverse, a source
of 50 ohms at the output with 50 ohms across the input. From it the loss
-20 log10 |S21| = 10 log10(Pavailable / Pout), and the impedance at each port.

Usage: python3 step_spice_test.py ATTENUATOR
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

BANK = ["--bits", "7", "--step", "0.5", "--parts", "2", "--series", "E24"]
# Twenty settings: none, each section alone, and mixtures up to every one.
SETTINGS = [0, 1, 2, 4, 8, 16, 32, 64, 3, 5, 37, 42, 63, 85, 98, 99, 106, 107, 120, 127]
Z = 50.0
LOSS_TOLERANCE = 1e-6  # dB; within 0.001 dB by far
RETURN_LOSS_TOLERANCE = 1e-3  # dB
# The .alter form's switches are 1 uohm closed and 1 Tohm open: fourteen closed ones in a
# 100-ohm loop are 1.2e-6 dB.
ALTER_LOSS_TOLERANCE = 1e-5  # dB
# and move a return loss near 78 dB by some 0.005 dB; a perfect match stays above 100 dB.
ALTER_RETURN_LOSS_TOLERANCE = 0.01  # dB
ALTER_PERFECT_MATCH = 100  # dB


def run(arguments, **options):
    result = subprocess.run(arguments, capture_output=True, text=True, check=False, **options)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(arguments)}: status {result.returncode}: {result.stderr}")
    return result.stdout


def simulate(netlist):
    """The bank's loss and the impedances at its input and output."""
    emf = 2 * math.sqrt(1.0 * Z)
    circuit = ["* bench", netlist,
               f"vf fs 0 dc {emf!r}", f"rsf fs fa {Z!r}", f"rlf fb 0 {Z!r}", "vgf fg 0 dc 0",
               "xf fa fb fg STEP_BANK",
               "vr rs 0 dc 1", f"rsr rs rb {Z!r}", f"rtr ra 0 {Z!r}", "xr ra rb 0 STEP_BANK",
               ".control", "set numdgt=15", "op",
               "print v(fa)", "print i(vf)", "print v(fb)", "print v(rb)", "print i(vr)",
               "quit 0", ".endc", ".end"]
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
    power_out = values["v(fb)"] ** 2 / Z
    return {"loss": 10 * math.log10(1.0 / power_out),
            "impedanceIn": values["v(fa)"] / -values["i(vf)"],
            "impedanceOut": values["v(rb)"] / -values["i(vr)"]}


def return_loss(impedance):
    gamma = abs((impedance - Z) / (impedance + Z))
    return math.inf if gamma < 1e-12 else -20 * math.log10(gamma)


def compare(label, figures, setting, loss_tolerance=LOSS_TOLERANCE,
            return_loss_tolerance=RETURN_LOSS_TOLERANCE, perfect=math.inf):
    wrong = []
    if abs(figures["loss"] - setting["loss"]) > loss_tolerance:
        wrong.append(f"{label}: loss {figures['loss']!r} dB, JSON {setting['loss']!r} dB")
    for port, key in (("impedanceIn", "returnLossIn"), ("impedanceOut", "returnLossOut")):
        simulated, expected = return_loss(figures[port]), setting[key]
        if expected is None:
            expected = math.inf
        if expected == math.inf and simulated >= perfect:
            continue
        if not (simulated == expected or abs(simulated - expected) <= return_loss_tolerance):
            wrong.append(f"{label}: {key} {simulated!r} dB, JSON {expected!r} dB")
    return wrong


def main():
    program = sys.argv[1]
    design = json.loads(run([program, "design", "step", *BANK, "--format", "json"]))
    settings = design["settings"]
    if len(settings) != 128:
        raise AssertionError(f"{len(settings)} settings, not 128")
    wrong = []
    for k in SETTINGS:
        netlist = run([program, "design", "step", *BANK, "--format", "spice", "--setting", str(k)])
        wrong += compare(f"setting {k}", simulate(netlist), settings[k])

    every = run([program, "design", "step", *BANK, "--format", "spice"])
    blocks = every.split("\n.alter\n")
    if len(blocks) != 128:
        raise AssertionError(f"{len(blocks)} blocks of .alter, not 128")
    base = blocks[0]
    first = [line for line in base.splitlines() if line.startswith(".param ")]
    for k in (0, 1, 37, 98, 127):
        params = [line for line in blocks[k].splitlines() if line.startswith(".param ")]
        if len(params) != len(first):
            raise AssertionError(f"block {k}: {len(params)} .param lines, not {len(first)}")
        netlist = "\n".join(line for line in base.splitlines()
                            if not line.startswith(".param ") and line != ".end")
        wrong += compare(f".alter block {k}", simulate("\n".join(params) + "\n" + netlist),
                         settings[k], ALTER_LOSS_TOLERANCE, ALTER_RETURN_LOSS_TOLERANCE,
                         ALTER_PERFECT_MATCH)
    if wrong:
        raise AssertionError("\n".join(wrong))
    print(f"{len(SETTINGS)} settings and 5 .alter blocks agree with ngspice")


if __name__ == "__main__":
    main()
