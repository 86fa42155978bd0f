// SPDX-License-Identifier: MIT
// attenuator.mjs under node gives what the native `attenuator design` gives, byte for byte.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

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

test("anything but an array of strings is refused", () => {
  assert.throws(() => design("pi --loss 20"), TypeError);
  assert.throws(() => design(["pi", 20]), TypeError);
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
