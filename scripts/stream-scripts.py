#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the key scripts of stream mode that the page comparisons run (make test-arm64, and
# any build against another): the calculations of tests/streams/*.keys, and runs of random
# calculations from a fixed seed, each run one script of many calculations answered "y".
# Usage: scripts/stream-scripts.py OUTDIR [RUNS] [CALCULATIONS]
import os
import random
import shutil
import sys

out = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 6
per_run = int(sys.argv[3]) if len(sys.argv) > 3 else 50
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "streams")
os.makedirs(out, exist_ok=True)
for name in sorted(os.listdir(here)):
    if name.endswith(".keys"):
        shutil.copy(os.path.join(here, name), os.path.join(out, name))

rng = random.Random(18)


def number():
    # Ordinary values, round ones, tiny and huge ones, and some that are typed oddly.
    kind = rng.random()
    if kind < 0.5:
        return "%.*f" % (rng.randint(0, 4), rng.uniform(0.001, 1000))
    if kind < 0.7:
        return str(rng.choice([1, 2, 4, 5, 10, 25, 50, 75, 100, 300, 600, 1000]))
    if kind < 0.85:
        return "%.3ge%d" % (rng.uniform(1, 10), rng.randint(-30, 30))
    return "%.6g" % rng.uniform(0.5, 2)


def calculation():
    keys = rng.choice("pPtTx")
    if rng.random() < 0.4:
        keys += "0\r%s\r%s\r" % (number(), number())
        keys += "%.*f\r" % (rng.randint(0, 3), rng.uniform(0.01, 120))
    else:
        power_in = number()
        power_out = "%.6g" % (float(power_in) / 10 ** rng.uniform(0.01, 8))
        keys += "%s\r%s\r%s\r%s\r" % (power_in, power_out, number(), number())
    return keys


for run in range(runs):
    keys = "x" + "y".join(calculation() for _ in range(per_run)) + "n"
    with open(os.path.join(out, "random-%02d.keys" % run), "w", newline="") as f:
        f.write(keys)
