// SPDX-License-Identifier: MIT
// attenuator.mjs under node gives what the native `attenuator design` gives, byte for byte.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { setFlagsFromString } from "node:v8";
import { runInNewContext, runInThisContext } from "node:vm";

import { designCases, errorCases, nativeDesign, site } from "./cases.mjs";

const { design } = await import(pathToFileURL(site("attenuator.mjs")));

test("every format of every design is the native program's", () => {
  for (const args of designCases) {
    for (const format of [[], ["--format", "json"], ["--format", "csv"]]) {
      const words = [...args, ...format];
      assert.deepEqual(design(words), nativeDesign(words), words.join(" "));
    }
  }
});

// Random words over every network, option and format, seeded so that a failure comes again:
// impedances from 1 µΩ to 1 TΩ, losses from the minimum to 200 dB, powers from 1 pW to 1 TW,
// with a few words the command refuses; one set in eight a high impedance at a low loss,
// whose shunts pass 1e16 ohms.
function randomArguments(count, seed) {
  let state = seed >>> 0;
  const random = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const logUniform = (low, high) => 10 ** (low + random() * (high - low));
  const number = (value) => pick([String(value), value.toPrecision(4), value.toPrecision(3)]);
  const sets = [];
  for (let i = 0; i < count; ++i) {
    const high = random() < 0.125;
    const network = high ? pick(["t", "pi", "h", "o"]) : pick(["t", "pi", "bridged-t", "l", "h", "o", "splitter"]);
    const zin = high ? logUniform(11.9, 12) : logUniform(-6, 12);
    const args = [network, "--zin", number(zin)];
    let ratio = 1;
    if (!high && !["bridged-t", "splitter"].includes(network) && random() < 0.6) {
      const zout = Math.min(1e12, Math.max(1e-6, zin * logUniform(-1.5, 1.5)));
      args.push("--zout", number(zout));
      ratio = Math.max(zin / zout, zout / zin);
    }
    // 20 log10(sqrt(r) + sqrt(r - 1)), the least loss between impedances of ratio r.
    const least = Math.max(0.001, 20 * Math.log10(Math.sqrt(ratio) + Math.sqrt(ratio - 1)));
    const way = random();
    if (network === "splitter" || network === "l") {
      // Their loss is fixed.
    } else if (high) {
      args.push("--loss", number(logUniform(-3, -2.5)));
    } else if (way < 0.55) {
      args.push("--loss", number(least * 1.001 + logUniform(-3, 2.2)));
    } else if (way < 0.7) {
      args.push("--min-loss");
    } else if (way < 0.85) {
      const pin = logUniform(-6, 6);
      args.push("--pin", number(pin), "--pout", number(pin / 10 ** ((least + 1 + random() * 40) / 10)));
    } else {
      const from = least * 1.01 + logUniform(-2, 1.5);
      args.push("--table", `${number(from)}:${number(from * 2)}:${number(from / 2)}`);
    }
    if (random() < 0.5) args.push("--power", number(logUniform(-12, 12)));
    const series = random() < 0.9 ? pick(["E6", "E12", "E24", "E48", "E96", "E192"]) : "none";
    if (random() < 0.7) args.push("--series", series);
    if (series !== "none" || random() < 0.05) {
      if (random() < 0.15) args.push("--parts", "2");
      if (random() < 0.15) args.push("--alternatives", pick(["1", "2", "3"]));
    }
    if (random() < 0.15) args.push("--tolerance", pick(["1", "2", "5"]));
    if (random() < 0.1) args.push("--derate", number(1 + random() * 4));
    if (random() < 0.1) args.push("--loss-tolerance", number(logUniform(-2, 0)));
    if (random() < 0.1) args.push("--min-return-loss", number(10 + random() * 40));
    args.push("--format", pick(["text", "json", "csv", "spice"]));
    sets.push(args);
  }
  return sets;
}

// What the design command built natively gives for each set, all in one process.
function nativeDesigns(sets) {
  const output = execFileSync(process.env.ATTENUATOR_NATIVE_DESIGNS, {
    input: JSON.stringify(sets),
    encoding: "utf8",
    maxBuffer: 1 << 30,
  });
  return JSON.parse(output);
}

test("20,000 random argument sets give the native build's bytes, numbers above 1e16 too", () => {
  const sets = randomArguments(20000, 25);
  const natives = nativeDesigns(sets);
  let large = 0;
  let designed = 0;
  sets.forEach((args, i) => {
    const result = design(args);
    assert.deepEqual(result, natives[i], args.join(" "));
    if (result.status === 0) ++designed;
    // 18283523584594968 in the CSV or the netlist, 1.8283523584594968e+16 in the JSON.
    if (/(?<![\d.])\d{17,}(?![\d])|\de\+(1[6-9]|[2-9]\d|\d{3})/.test(result.stdout)) ++large;
  });
  assert.ok(designed > 15000, `${designed} designs`);
  assert.ok(large > 500, `${large} outputs with a number above 1e16`);
});

test("usage errors: status 2 and the same one line", () => {
  for (const args of errorCases) {
    const result = design(args);
    assert.deepEqual(result, nativeDesign(args), args.join(" "));
    assert.equal(result.status, 2);
    assert.match(result.stderr, /^attenuator: [^\n]+\n$/);
  }
  assert.deepEqual(design(["--help"]), nativeDesign(["--help"]));
});

test("a table of losses and a design after an error are unaffected by what came before", () => {
  design(["t", "--loss", "nonsense"]);
  const words = ["pi", "--table", "1:20:1", "--format", "csv"];
  assert.deepEqual(design(words), nativeDesign(words));
});

// 600 designs whose figures come from the nodal solver: where long double is 80 bits on one
// machine and 128 on another, a few of them differed in their last digit.
test("a long table is the native program's to the last digit", () => {
  const words = ["pi", "--table", "0.1:60:0.1", "--series", "E96", "--power", "1", "--format", "json"];
  assert.deepEqual(design(words), nativeDesign(words));
});

// A step attenuator's settings, its choice over the bank and its Monte Carlo from a fixed seed.
test("a step attenuator is the native program's in every format", () => {
  const bank = ["step", "--bits", "7", "--step", "0.5", "--parts", "2", "--power", "1",
    "--tolerance", "1", "--trials", "100"];
  for (const format of [[], ["--format", "json"], ["--format", "csv"], ["--format", "spice"]]) {
    const words = [...bank, ...format];
    assert.deepEqual(design(words), nativeDesign(words), words.join(" "));
  }
});

test("anything but an array of whole strings that a command line could hold is refused", () => {
  const holes = ["pi", "--loss", "20"];
  delete holes[1];
  for (const args of [
    "pi --loss 20",
    ["pi", 20],
    new Array(3),
    holes,
    ["pi\0garbage", "--loss", "20"],
    ["pi", "--zin", "50\uD800"],
    ["pi", "--zin", "\uDC0050"],
  ]) {
    assert.throws(() => design(args), TypeError, String(args));
  }
  assert.throws(() => design(["t", "--loss", "10"], { onOutput: "not a function" }), TypeError);
  // A pair of surrogates is one character, as the command line would read it.
  assert.deepEqual(design(["t", "--zin", "50\u{1F600}"]), nativeDesign(["t", "--zin", "50\u{1F600}"]));
});

test("words the module's memory cannot hold are status 1, out of memory, and the module goes on", () => {
  const word = "x".repeat(400 * 1024 * 1024);
  assert.deepEqual(design(["t", word, word, word]), { status: 1, stdout: "", stderr: "attenuator: out of memory\n" });
  assert.deepEqual(design(["t", "--loss", "10"]), nativeDesign(["t", "--loss", "10"]));
});

// A table of 10,000 JSON designs, about 15 MB.
const longTable = ["t", "--table", "0.001:10:0.001", "--format", "json"];

test("with onOutput the output comes in pieces as it is written, whole characters each", () => {
  const pieces = [];
  const result = design(["pi", "--table", "1:60:0.01"], { onOutput: (piece) => pieces.push(piece) });
  const native = nativeDesign(["pi", "--table", "1:60:0.01"]);
  assert.deepEqual(result, { status: native.status, stdout: "", stderr: native.stderr });
  assert.ok(pieces.length > 10, `${pieces.length} pieces`);
  assert.ok(!pieces.some((piece) => piece.includes("\uFFFD")), "a character cut between pieces");
  assert.equal(pieces.join(""), native.stdout);
  // A callback that throws stops the design; the error reaches the caller, the module goes on.
  assert.throws(() => design(longTable, { onOutput: () => { throw new RangeError("enough"); } }), RangeError);
  assert.deepEqual(design(["t", "--loss", "10"]), nativeDesign(["t", "--loss", "10"]));
});

test("the output is not kept: the module's memory and node's heap are as before a long table", () => {
  setFlagsFromString("--expose-gc");
  const gc = runInNewContext("gc");
  // The module's memory grows once for what the table's designs themselves take.
  design(longTable, { onOutput: () => {} });
  gc();
  const before = process.memoryUsage();
  let { stdout } = design(longTable);
  const size = stdout.length;
  assert.ok(size > 10e6, `${size} bytes`);
  assert.ok(process.memoryUsage().external - before.external < size / 10, "the module held the output");
  stdout = null;
  gc();
  const after = process.memoryUsage();
  assert.ok(after.external - before.external < size / 10, "the module's memory kept the output");
  assert.ok(after.heapUsed - before.heapUsed < size / 10, "node's heap kept the output");
});

test("without onOutput an output past the limit is status 1 with a message saying to pass one", () => {
  // The module's own calls with a limit of 1 MB in place of its 256 MB.
  const { runDesign, createAttenuatorDesign } = runInThisContext(
    `${readFileSync(site("attenuator-design.js"), "utf8")}\n${readFileSync(site("design_calls.js"), "utf8")}
    ;({ runDesign, createAttenuatorDesign })`,
  );
  return createAttenuatorDesign().then((module) => {
    const over = runDesign(module, longTable, undefined, 1024 * 1024);
    assert.equal(over.status, 1);
    assert.equal(over.stdout, "");
    assert.equal(
      over.stderr,
      "attenuator: the output passes 1 MB, more than one string should hold; " +
        "pass design(args, {onOutput(chunk)}) to take it in pieces\n",
    );
    const small = ["t", "--loss", "10"];
    assert.deepEqual(runDesign(module, small, undefined, 1024 * 1024), nativeDesign(small));
  });
});

test("npm pack makes a tarball holding the module, its WebAssembly and its package.json", () => {
  const folder = mkdtempSync(join(tmpdir(), "attenuator-pack-"));
  const listing = execFileSync("npm", ["pack", "--json", "--pack-destination", folder, site("")], {
    encoding: "utf8",
  });
  const [packed] = JSON.parse(listing);
  assert.deepEqual(packed.files.map((f) => f.path).sort(), ["attenuator-design.js", "attenuator.mjs", "package.json"]);
  assert.deepEqual(readdirSync(folder), [packed.filename]);
  // Unpacked elsewhere, the module works on its own.
  execFileSync("tar", ["-xzf", join(folder, packed.filename), "-C", folder]);
  const script = `import { design } from ${JSON.stringify(pathToFileURL(join(folder, "package", "attenuator.mjs")).href)};
    process.stdout.write(design(["t", "--loss", "10"]).stdout);`;
  const output = execFileSync(process.execPath, ["--input-type=module", "-e", script], { encoding: "utf8" });
  assert.equal(output, nativeDesign(["t", "--loss", "10"]).stdout);
});
