# SPDX-License-Identifier: MIT
"""`attenuator design --format json` against docs/design.schema.json: every output of a table
of command lines over every network is valid, and a document with a field renamed, missing,
added or of the wrong type is not.

Usage: python3 json_schema_test.py ATTENUATOR design.schema.json
"""

import copy
import json
import multiprocessing
import subprocess
import sys

import jsonschema

WORKERS = 2  # the PROCESSORS of the test in tests/CMakeLists.txt

# Every network; with and without a series and a power; at the minimum loss (a wire and an
# open); tables; extreme impedances and losses.
COMMANDS = [
    "t --loss 10",
    "t --zin 50 --zout 75 --min-loss --power 1",
    "t --loss 3 --series none",
    "t --table 1:20:1 --power 10 --series E96",
    "pi --loss 20 --power 100",
    "pi --zin 50 --zout 75 --min-loss --power 1",
    "pi --zin 1u --zout 1T --loss 200 --series E192 --power 1p",
    "pi --pin 100 --pout 25.1189 --series E6",
    "bridged-t --loss 6 --power 2",
    "bridged-t --table 0.5:3:0.5 --series none",
    "l --zin 600 --zout 50 --power 1",
    "l --zin 50 --zout 75 --series none",
    "h --loss 15 --zin 600 --zout 150 --power 0.5",
    "h --table 1:4:1",
    "o --loss 6 --zin 100 --zout 100 --power 1 --series E12",
    "o --zin 75 --zout 300 --min-loss",
    "splitter --power 1",
    "splitter --zin 75 --series none",
    "pi --loss 20 --power 10 --parts 2 --tolerance 5 --alternatives 3",
    "h --table 13:15:1 --zin 600 --zout 150 --power 1 --parts 2 --tolerance 1 --alternatives 2",
    "t --zin 50 --zout 75 --min-loss --tolerance 2 --series none",
    # Frequency sweeps: one with its two sections, a splitter's, a table's, a balanced pad's,
    # limits that hold over the whole sweep and one that fails at its first frequency.
    "pi --loss 40 --package 0603 --frequency 1M:20G:21",
    "splitter --ways 3 --package 0603 --frequency 1M:1G:5",
    "t --table 10:20:5 --package 0402 --film thin --frequency 1M:10G:3",
    "h --zin 600 --zout 150 --loss 15 --package 1206 --frequency 2.4G:2.4G --series none",
    "o --loss 6 --package 0805 --frequency 1k:1M --flatness 0.1 --bandwidth-return-loss 60",
    # Parts of a package, splitters of more ways.
    "pi --loss 20 --power 5 --package 2512 --ambient 85",
    "t --loss 3 --power 2 --package 2512 --film thin --series none",
    "pi --loss 20 --power 5 --package 2512 --parts 2 --tolerance 1",
    "splitter --ways 16 --power 1 --package 1206",
    "splitter --ways 5 --series none",
    "o --power 2 --package 1210 --table 6:10:2",
    # Step attenuators: exact (perfect matches, null return losses), pairs with a power and a
    # Monte Carlo, every corner of a small bank.
    "step --sections 10,20 --series none --power 1",
    "step --bits 7 --step 0.5 --parts 2 --power 1 --tolerance 1 --trials 50",
    "step --bits 3 --step 1 --network t --tolerance 5",
    "step --sections 3,6 --network bridged-t --series E96",
    "step --bits 4 --step 2 --power 50m --package 0603 --film thin --ambient 85 --parts 2",
    "step --bits 3 --step 10 --package 1206 --frequency 1M:3G:21",
]


def run_json(program, command):
    run = subprocess.run([program, "design", *command.split(), "--format", "json"],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise AssertionError(f"design {command}: status {run.returncode}: {run.stderr}")
    return json.loads(run.stdout)


def errors_of(validator, document):
    return [error.message for error in validator.iter_errors(document)]


def rename(mapping, old, new):
    mapping[new] = mapping.pop(old)


# A fault in a copy of a valid design, and what it does.
MUTATIONS = [
    ("a renamed field", lambda d: rename(d, "impedanceIn", "impedanceInput")),
    ("a renamed resistor field", lambda d: rename(d["resistors"][1], "powerStandard", "power")),
    ("a renamed field of the match", lambda d: rename(d["withStandard"], "vswrIn", "swrIn")),
    ("a missing field", lambda d: d.pop("minimumLoss")),
    ("a field added", lambda d: d.update(frequency=1e6)),
    ("an impedance as text", lambda d: d.update(impedanceOut="50")),
    ("an unknown network", lambda d: d.update(network="bridged-pi")),
    ("an unknown series", lambda d: d.update(series="E3")),
    ("a negative resistance", lambda d: d["resistors"][0].update(exact=-1.0)),
    ("a VSWR below 1", lambda d: d["withStandard"].update(vswrOut=0.5)),
    ("a resistor named otherwise", lambda d: d["resistors"][0].update(name="R")),
    ("one resistor", lambda d: d.update(resistors=d["resistors"][:1])),
    ("an unknown connection", lambda d: d["resistors"][1].update(connection="bridge")),
    ("seventeen parts",
     lambda d: d["resistors"][1]["parts"].extend([d["resistors"][1]["parts"][0]] * 16)),
    ("a splitter of seventeen ways", lambda d: d.update(ways=17)),
    ("an unknown package", lambda d: d.update(package={"name": "1812"})),
    ("an overload as text", lambda d: d["resistors"][0].update(overloadedOutputOpen="no")),
    ("a margin as text", lambda d: d["resistors"][0]["parts"][0].update(margin="2")),
    ("a resistor R18", lambda d: d["resistors"][0].update(name="R18")),
    ("a renamed part field", lambda d: rename(d["resistors"][0]["parts"][0], "value", "ohms")),
    ("a renamed tolerance field", lambda d: rename(d["tolerance"], "lossMin", "lowestLoss")),
    ("an alternative without its loss", lambda d: d["alternatives"][0].pop("loss")),
]


# A fault in a copy of a valid design with a sweep and its two sections.
SWEEP_MUTATIONS = [
    ("a point without its loss", lambda d: d["frequencyResponse"][0].pop("loss")),
    ("an S-parameter of three numbers", lambda d: d["frequencyResponse"][1]["s21"].append(0.0)),
    ("an S-parameter as text", lambda d: d["frequencyResponse"][1].update(s11="0+0j")),
    ("a frequency of 0 Hz", lambda d: d["frequencyResponse"][0].update(frequency=0.0)),
    ("an empty sweep", lambda d: d.update(frequencyResponse=[])),
    ("a bandwidth without its flatTo", lambda d: d["bandwidth"].pop("flatTo")),
    ("a renamed bandwidth field", lambda d: rename(d["bandwidth"], "matchedTo", "matched")),
    ("two sections without their loss", lambda d: d["twoSections"].pop("sectionLoss")),
]


# A fault in a copy of a valid step attenuator.
STEP_MUTATIONS = [
    ("a renamed summary field", lambda d: rename(d["summary"], "rmsLossError", "rms")),
    ("a setting without its error", lambda d: d["settings"][3].pop("error")),
    ("a setting's number as text", lambda d: d["settings"][1].update(setting="1")),
    ("a section of an unknown network", lambda d: d.update(network="l")),
    ("an unknown tolerance method", lambda d: d["tolerance"].update(method="guess")),
    ("an accuracy without its percent", lambda d: d["summary"]["accuracy"].pop("percent")),
    ("a section without resistors", lambda d: d["sections"][0].update(resistors=[])),
    ("another kind", lambda d: d.update(kind="pad")),
]


# Each check gives the lines of its failures. They run in a few worker processes, forked with
# the validator made, since validating is most of the test's time.
VALIDATOR = None

# The faults, by the document they are made in: a design (alone and in a table), a sweep and
# a step attenuator.
FAULTS = {
    "a design": MUTATIONS,
    "a sweep": SWEEP_MUTATIONS,
    "a step attenuator": STEP_MUTATIONS,
}


def check_schema(schema):
    try:
        jsonschema.Draft202012Validator.check_schema(schema)
    except jsonschema.SchemaError as error:
        return [f"the schema itself: {error.message}"]
    return []


def check_output(program, command):
    document = run_json(program, command)
    is_table = "--table" in command
    failures = []
    if isinstance(document, list) != is_table:
        failures.append(f"design {command}: {'an array' if is_table else 'one object'} was expected")
    failures += [f"design {command}: {message}" for message in errors_of(VALIDATOR, document)]
    return failures


def check_fault(kind, index, valid):
    what, mutate = FAULTS[kind][index]
    broken = copy.deepcopy(valid)
    mutate(broken)
    documents = [(broken, kind)]
    if kind == "a design":
        documents.append(([valid, broken], "a table"))
    return [f"{what} in {where} passes the schema" for document, where in documents
            if not errors_of(VALIDATOR, document)]


def run_check(check):
    function, arguments = check
    return function(*arguments)


def main():
    global VALIDATOR
    program, schema_path = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    VALIDATOR = jsonschema.Draft202012Validator(schema)

    valid = {
        "a design": run_json(program, "pi --loss 20 --power 10 --tolerance 1 --alternatives 1"),
        "a sweep": run_json(program, "pi --loss 40 --package 0603 --frequency 1M:20G:21"),
        "a step attenuator": run_json(program, "step --bits 3 --step 1 --power 1 --tolerance 1"),
    }
    checks = [(check_schema, (schema,))]
    checks += [(check_output, (program, command)) for command in COMMANDS]
    for kind, faults in FAULTS.items():
        checks += [(check_fault, (kind, index, valid[kind])) for index in range(len(faults))]
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        results = pool.map(run_check, checks)
    failures = [failure for result in results for failure in result]
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"json schema: {len(COMMANDS)} outputs valid, "
          f"{sum(len(faults) for faults in FAULTS.values())} faults refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
