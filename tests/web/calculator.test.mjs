// SPDX-License-Identifier: MIT
// index.html as users meet it: a design from a link, its downloads, its table read back, the
// form typed into by keyboard, errors beside their field and the results marked out of date,
// what a screen reader is told, a phone's screen with touch, and the printed page.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, test } from "node:test";

import { launchBrowser, openPage } from "./browser.mjs";
import { designCases, nativeDesign, site } from "./cases.mjs";

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// The command's words as the link's parameters: ?network=pi&zin=50&min-loss.
function queryOf(args) {
  const params = [`network=${encodeURIComponent(args[0])}`];
  for (let i = 1; i < args.length; ++i) {
    const name = args[i].replace(/^--/, "");
    if (name === "min-loss") params.push(name);
    else params.push(`${name}=${encodeURIComponent(args[++i])}`);
  }
  return `?${params.join("&")}`;
}

// "R4 62 Ω" for each resistor, its standard value as the command line's table gives it.
function chosenValues(args) {
  const lines = nativeDesign(args).stdout.split("\n");
  const start = lines.findIndex((line) => line.startsWith("Resistor"));
  const end = lines.indexOf("", start);
  return lines.slice(start + 1, end).map((line) => {
    const [name, , standard] = line.trim().split(/ {2,}/);
    return `${name} ${standard}`;
  });
}

async function designPage(query, viewport) {
  const page = await openPage(browser, "index.html", query, viewport);
  await page.waitForFunction(() => document.body.dataset.state);
  return page;
}

// What a download button saves, read from the download folder.
const extensions = { json: "json", csv: "csv", spice: "cir", touchstone: "s2p" };
async function download(page, kind) {
  const folder = mkdtempSync(join(tmpdir(), "attenuator-download-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await page.click(`#save-${kind}`);
  const file = join(folder, `attenuator.${extensions[kind]}`);
  // Chromium makes the file before it has written it.
  for (let i = 0; i < 200 && !(existsSync(file) && statSync(file).size > 0); ++i) {
    await new Promise((r) => setTimeout(r, 25));
  }
  return readFileSync(file, "utf8");
}

test("a link's design downloads as the command line's JSON, CSV and SPICE, byte for byte", async () => {
  for (const args of designCases) {
    const page = await designPage(queryOf(args));
    assert.equal(await page.$eval("body", (b) => b.dataset.state), "ready", args.join(" "));
    for (const kind of ["json", "csv", "spice"]) {
      assert.equal(await download(page, kind), nativeDesign([...args, "--format", kind]).stdout, `${args.join(" ")} as ${kind}`);
    }
    assert.deepEqual(page.pageErrors, []);
    await page.close();
  }
  // A frequency response as Touchstone, and a SPICE deck with its bench, from the box by the buttons.
  const swept = ["pi", "--loss", "20", "--package", "0603", "--frequency", "1M:3G:7"];
  const page = await designPage(queryOf(swept));
  assert.equal(await download(page, "touchstone"), nativeDesign([...swept, "--format", "touchstone"]).stdout);
  await page.click("#spice-bench");
  await page.waitForFunction(() => new URL(location.href).searchParams.has("bench"));
  assert.equal(await download(page, "spice"), nativeDesign([...swept, "--bench", "--format", "spice"]).stdout);
  await page.close();
});

test("the table shows the figures of the command line's text", async () => {
  for (const args of designCases) {
    const page = await designPage(queryOf(args));
    const shown = await page.evaluate(() => ({
      heading: document.getElementById("heading").textContent,
      rows: [...document.querySelectorAll("#table tr")].map((tr) => [...tr.cells].map((c) => c.textContent)),
      standard: document.getElementById("standard").textContent,
      tolerance: document.getElementById("tolerance").textContent,
      isolation: document.getElementById("isolation").textContent,
      packageParts: document.getElementById("package-parts").textContent,
      alternatives: [...document.querySelectorAll("#alternatives tr")].map((tr) => [...tr.cells].map((c) => c.textContent)),
      labels: [...document.querySelectorAll("#schematic text")].map((t) => t.textContent),
    }));
    const lines = nativeDesign(args).stdout.split("\n");
    assert.equal(shown.heading, lines[0]);
    const tableStart = lines.findIndex((line) => line.startsWith("Resistor"));
    const words = (line) => line.trim().split(/\s+/);
    shown.rows.forEach((cells, i) => {
      assert.deepEqual(words(cells.join(" ")), words(lines[tableStart + i]), args.join(" "));
    });
    const standardLine = lines.find((line) => /^With E\d+:/.test(line)) || "";
    assert.equal(shown.standard, standardLine);
    const toleranceLine = lines.find((line) => / parts: /.test(line)) || "";
    assert.equal(shown.tolerance, toleranceLine);
    assert.equal(shown.isolation, lines.find((line) => line.startsWith("Isolation between")) || "");
    // A package's parts: their lines of the command line's text, from the package's heading on.
    const packageStart = lines.findIndex((line) => /^In \d{4} /.test(line));
    if (packageStart >= 0) assert.ok(nativeDesign(args).stdout.includes(shown.packageParts.trim()), shown.packageParts);
    assert.equal(shown.packageParts !== "", packageStart >= 0, args.join(" "));
    const runnersUp = lines.findIndex((line) => line.startsWith("Next by the same rule"));
    shown.alternatives.forEach((cells, i) => {
      assert.deepEqual(words(cells.join(" ")), words(lines[runnersUp + 1 + i]), args.join(" "));
    });
    assert.equal(shown.alternatives.length > 0, runnersUp >= 0);
    // Each resistor on the schematic carries its chosen value: "R4" and "62 Ω".
    for (const cells of shown.rows.slice(1).filter((row) => row[0] !== "")) {
      const value = args.includes("none") ? cells[1] : cells[2];
      assert.ok(shown.labels.includes(cells[0] + value), `${cells[0]} ${value} in ${shown.labels}`);
    }
    await page.close();
  }
});

test("with no parameters the page designs a 10 dB PI pad between 50 ohm ports, beside the inputs, and says nothing", async () => {
  const page = await designPage("", { width: 1366, height: 768 });
  // On a laptop's screen the results stand beside the inputs, not below them.
  const layout = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    return { beside: box("summary").left >= box("form").right, heading: box("heading").bottom, table: box("table").bottom };
  });
  assert.ok(layout.beside && layout.heading < 300 && layout.table < 768, JSON.stringify(layout));
  const shown = await page.evaluate(() => ({
    state: document.body.dataset.state,
    heading: document.getElementById("heading").textContent,
    errors: [...document.querySelectorAll(".error")].map((e) => e.textContent).join(""),
    announced: document.getElementById("announce").textContent,
    alerts: document.querySelectorAll('[role="alert"], [aria-live="assertive"]').length,
    search: location.search,
    icon: document.querySelector('link[rel="icon"]') !== null,
  }));
  assert.deepEqual(shown, {
    state: "ready",
    heading: nativeDesign(["pi", "--loss", "10"]).stdout.split("\n")[0],
    errors: "",
    announced: "",
    alerts: 0,
    search: "",
    icon: true,
  });
  await page.close();
});

test("by keyboard alone the form is filled in, the link follows, and one settled input is announced once", async () => {
  const page = await designPage("");
  // Tab order: the link to the other page, the network, the ways to give the loss, the loss.
  const focused = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press("Tab");
    focused.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
  }
  assert.deepEqual(focused, ["A", "network", "way-loss", "field-loss"]);
  // Tabbing into a field selects its text: typing replaces the 10.
  await page.keyboard.type("20", { delay: 60 });
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "field-power");
  await page.keyboard.type("500 mW", { delay: 60 });
  await page.waitForFunction(() => document.getElementById("heading").textContent.includes("500 mW in"));
  const url = new URL(page.url());
  assert.equal(url.searchParams.get("network"), "pi");
  assert.equal(url.searchParams.get("loss"), "20");
  assert.equal(url.searchParams.get("power"), "500 mW");
  // A space before the unit is read as the command line reads `--power 500 mW`.
  assert.equal(await download(page, "json"), nativeDesign(["pi", "--loss", "20", "--power", "500", "mW", "--format", "json"]).stdout);
  await page.waitForFunction(() => document.getElementById("announce").dataset.announcements === "1");
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const announced = await page.$eval("#announce", (e) => ({ count: e.dataset.announcements, text: e.textContent }));
  assert.equal(announced.count, "1");
  // The summary line alone: the heading, the chosen values and what they give.
  const lines = nativeDesign(["pi", "--loss", "20", "--power", "500", "mW"]).stdout.split("\n");
  const values = chosenValues(["pi", "--loss", "20", "--power", "500", "mW"]).join(" · ");
  assert.ok(announced.text.startsWith(`${lines[0]}. ${values}. With E24:`), announced.text);
  await page.close();
});

test("every field and the schematic have words in the accessibility tree", async () => {
  const page = await designPage(queryOf(["pi", "--loss", "20", "--power", "10"]));
  await page.click("#advanced summary");
  const session = await page.createCDPSession();
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  const named = nodes
    .filter((n) => ["textbox", "combobox", "radio", "button"].includes(n.role?.value) && !n.ignored)
    .map((n) => ({ role: n.role.value, name: n.name?.value || "" }));
  assert.ok(named.length >= 20, `${named.length} fields`);
  for (const { role, name } of named) {
    assert.match(name, /^[A-Z][a-z]+/, `a ${role} named ${JSON.stringify(name)}`);
  }
  const names = named.map((n) => n.name);
  for (const expected of ["Input impedance, Ω", "Loss, dB", "Source power, W", "Part tolerance, %"]) {
    assert.ok(names.includes(expected), `${expected} in ${names}`);
  }
  const picture = nodes.find((n) => n.role?.value === "image");
  const [r4, r5, r6] = chosenValues(["pi", "--loss", "20", "--power", "10"]);
  assert.equal(picture.name.value,
    `Schematic of the PI pad: In on the left, Out on the right; ${r5} in series; ${r4}, shunt at the input; ${r6}, shunt at the output.`);
  await page.close();
});

// What the page shows of the state of its results and its exports.
const resultState = (page) => page.evaluate(() => ({
  state: document.body.dataset.state,
  notes: [...document.querySelectorAll(".stale-note")].filter((n) => n.checkVisibility()).map((n) => n.textContent.split(":")[0]),
  exports: [...document.querySelectorAll("button.export")].map((b) => b.disabled),
  link: document.getElementById("link").hasAttribute("href"),
}));

test("an error shows the command line's message next to its field, and the fix clears it", async () => {
  const cases = [
    [["pi", "--zin", "abc", "--loss", "10"], "zin"],
    [["t", "--loss", "10", "--derate", "0.5"], "derate"],
    [["t", "--pin", "1", "--pout", "10"], null],
  ];
  for (const [args, field] of cases) {
    const page = await designPage(queryOf(args));
    const message = nativeDesign(args).stderr.trim();
    assert.notEqual(message, "");
    if (field) {
      assert.equal(await page.$eval(`#field-${field}-error`, (e) => e.textContent), message);
      assert.equal(await page.$eval(`#field-${field}`, (e) => e.getAttribute("aria-invalid")), "true");
    } else {
      const shown = await page.evaluate(() => [...document.querySelectorAll(".error")].map((e) => e.textContent).join(""));
      assert.equal(shown, message);
    }
    assert.equal(await page.$eval("body", (b) => b.dataset.state), "error");
    await page.close();
  }
  // A link that designs nothing says so; once a design has been shown, an error marks it old.
  const page = await designPage(queryOf(["pi", "--zin", "abc", "--loss", "10"]));
  assert.deepEqual((await resultState(page)).notes, ["No design yet", "No design yet"]);
  await page.click("#field-zin", { clickCount: 3 });
  await page.keyboard.type("75");
  await page.waitForFunction(() => document.body.dataset.state === "ready");
  assert.equal(await page.$eval("#field-zin-error", (e) => e.textContent), "");
  await page.keyboard.type("x");
  await page.waitForFunction(() => document.body.dataset.state === "error");
  assert.deepEqual((await resultState(page)).notes, ["Out of date", "Out of date"]);
  await page.close();
});

test("in an error the results say they are out of date and the exports are off until it is corrected", async () => {
  const page = await designPage(queryOf(["pi", "--loss", "20", "--power", "10"]));
  await page.click("#field-loss", { clickCount: 3 });
  await page.keyboard.type("x");
  await page.waitForFunction(() => document.body.dataset.state === "error");
  const failed = await resultState(page);
  assert.deepEqual(failed.notes, ["Out of date", "Out of date"]);
  assert.ok(failed.exports.length >= 6 && failed.exports.every((off) => off), String(failed.exports));
  assert.equal(failed.link, false);
  assert.equal(await page.$eval("#field-loss-error", (e) => e.textContent), nativeDesign(["pi", "--loss", "x", "--power", "10"]).stderr.trim());
  await page.keyboard.press("Backspace");
  await page.keyboard.type("30");
  await page.waitForFunction(() => document.body.dataset.state === "ready");
  const mended = await resultState(page);
  assert.deepEqual(mended.notes, []);
  assert.ok(mended.exports.every((off) => !off));
  assert.equal(mended.link, true);
  await page.close();
});

test("choosing the splitter leaves out the loss, the link follows, and its ports are In, Out 1, Out 2 and more", async () => {
  const page = await designPage(queryOf(["pi", "--loss", "20"]));
  await page.select("#network", "splitter");
  await page.waitForFunction(() => document.getElementById("heading").textContent.startsWith("splitter"));
  const url = new URL(page.url());
  assert.deepEqual([...url.searchParams.keys()], ["network"]);
  assert.equal(url.searchParams.get("network"), "splitter");
  assert.equal(await page.$eval("#field-loss", (e) => e.disabled), true);
  assert.equal(await page.$eval("#field-zout", (e) => e.disabled), true);
  assert.deepEqual(await page.$$eval("#schematic .port", (ports) => ports.map((p) => p.textContent)), ["Out 1", "In", "Out 2"]);
  assert.equal(await download(page, "json"), nativeDesign(["splitter", "--format", "json"]).stdout);
  await page.close();
  // More ways: the outputs' field is used by the splitter alone.
  const pi = await designPage(queryOf(["pi", "--loss", "20"]));
  assert.equal(await pi.$eval("#field-ways", (e) => e.disabled), true);
  await pi.close();
  const four = await designPage(queryOf(["splitter", "--ways", "4"]));
  assert.equal(await four.$eval("#field-ways", (e) => e.disabled), false);
  assert.match(await four.$eval("#schematic title", (e) => e.textContent), /^Schematic of the splitter: In on the left, Out 1, Out 2, Out 3 and Out 4 on the right; /);
  assert.equal(await download(four, "json"), nativeDesign(["splitter", "--ways", "4", "--format", "json"]).stdout);
  await four.close();
});

test("a link's values are read as the command line reads them, or its message is shown, and the link is kept", async () => {
  const cases = [
    // [query, the command's words, where its message goes (null: it designs)]
    ["?network=pi&loss=10&series=e96", ["pi", "--loss", "10", "--series", "e96"], null],
    ["?network=tee&loss=6", ["tee", "--loss", "6"], null],
    ["?network=pi&loss=10&series=E3", ["pi", "--loss", "10", "--series", "E3"], "#field-series-error"],
    ["?network=pi&loss=20&parts=3", ["pi", "--loss", "20", "--parts", "3"], "#field-parts-error"],
    ["?network=splitter&loss=20", ["splitter", "--loss", "20"], "#field-loss-error"],
    ["?network=pi&loss=10&min-loss", ["pi", "--loss", "10", "--min-loss"], "#field-loss-error"],
    ["?network=pi&loss=10&foo=1", ["pi", "--loss", "10", "--foo", "1"], "#form-error span"],
  ];
  for (const [query, args, where] of cases) {
    const page = await designPage(query);
    const native = nativeDesign(args);
    if (where === null) {
      assert.equal(await page.$eval("body", (b) => b.dataset.state), "ready", query);
      assert.equal(await download(page, "json"), nativeDesign([...args, "--format", "json"]).stdout, query);
    } else {
      assert.notEqual(native.status, 0, query);
      assert.equal(await page.$eval(where, (e) => (e.checkVisibility() ? e.textContent : "(hidden)")), native.stderr.trim(), query);
    }
    assert.equal(new URL(page.url()).search, query);
    await page.close();
  }
  // The command line would read --help as an option, not a network: the page says what is wrong.
  const page = await designPage("?network=--help");
  assert.equal(await page.$eval("body", (b) => b.dataset.state), "error");
  assert.match(await page.$eval("#network-error", (e) => e.textContent), /'--help' is not a network; choose t, pi, /);
  await page.close();
});

test("the advanced options are folded, and the link remembers them unfolded", async () => {
  const page = await designPage(queryOf(["pi", "--loss", "20"]));
  assert.equal(await page.$eval("#field-derate", (e) => e.checkVisibility()), false);
  await page.click("#advanced summary");
  await page.waitForFunction(() => new URL(location.href).searchParams.has("advanced"));
  assert.equal(await page.$eval("#field-derate", (e) => e.checkVisibility()), true);
  const reopened = await designPage(new URL(page.url()).search);
  assert.equal(await reopened.$eval("#advanced", (e) => e.open), true);
  await reopened.close();
  await page.close();
});

test("Copy says Copied, and without a clipboard selects the text to copy", async () => {
  const page = await designPage(queryOf(["pi", "--loss", "20"]));
  await page.click("#copy-json");
  await page.waitForFunction(() => document.getElementById("copy-json").textContent === "Copied");
  await page.close();
  // A plain-http host has no navigator.clipboard, and here the old copy command fails too.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, "clipboard", { get: () => undefined });
    document.execCommand = () => false;
  });
  await bare.goto(pathToFileURL(site("index.html")).href + queryOf(["pi", "--loss", "20"]));
  await bare.waitForFunction(() => document.body.dataset.state === "ready");
  await bare.click("#copy-csv");
  const box = await bare.$eval("#copy-fallback", (e) => ({
    shown: e.checkVisibility(),
    selected: e.value.slice(e.selectionStart, e.selectionEnd),
    focused: document.activeElement === e,
  }));
  assert.deepEqual(box, { shown: true, selected: nativeDesign(["pi", "--loss", "20", "--format", "csv"]).stdout, focused: true });
  await bare.close();
});

const phone = { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

test("on a phone the summary stays in view as the loss is typed, and nothing runs off the side", async () => {
  const page = await designPage("", phone);
  await page.tap("#field-loss");
  await page.evaluate(() => document.getElementById("field-loss").select());
  await page.keyboard.type("20");
  await page.waitForFunction((values) => document.getElementById("summary-values").textContent === values,
    {}, chosenValues(["pi", "--loss", "20"]).join(" · "));
  const summary = await page.$eval("#summary", (e) => {
    const box = e.getBoundingClientRect();
    return { top: box.top, bottom: box.bottom };
  });
  assert.ok(summary.top >= 0 && summary.bottom <= 740, `the summary at ${summary.top}-${summary.bottom}`);
  await page.close();
  const wide = [
    designCases[3],
    ["pi", "--loss", "20", "--series", "E12", "--parts", "2", "--power", "10"],
    ["pi", "--loss", "20", "--tolerance", "5", "--alternatives", "3", "--power", "1"],
    ["splitter", "--zin", "50", "--power", "1"],
  ];
  for (const args of wide) {
    const shown = await designPage(queryOf(args), phone);
    const report = await shown.evaluate(() => {
      const width = document.documentElement.clientWidth;
      const over = [...document.querySelectorAll("body *")]
        .filter((e) => e.checkVisibility() && e.getBoundingClientRect().right > width + 0.5)
        .map((e) => e.id || e.tagName);
      const ratings = [...document.querySelectorAll('#table td[data-column^="Rating"]')].map((td) => {
        const box = td.getBoundingClientRect();
        return box.left >= 0 && box.right <= width && box.width > 0;
      });
      // A label's size on the screen: its font size times the drawing's scale.
      const labels = [...document.querySelectorAll("#schematic text")].map((t) =>
        parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a);
      return { scroll: document.documentElement.scrollWidth - width, over, ratings, smallest: Math.min(...labels) };
    });
    const what = args.join(" ");
    assert.equal(report.scroll, 0, what);
    assert.deepEqual(report.over, [], what);
    assert.ok(report.ratings.length >= 3 && report.ratings.every(Boolean), `${what}: ratings ${report.ratings}`);
    assert.ok(report.smallest >= 12, `${what}: a label of ${report.smallest} px`);
    await shown.close();
  }
});

test("a design prints alone on one page, and the page has a dark scheme", async () => {
  const args = ["pi", "--loss", "20", "--series", "E12", "--parts", "2", "--power", "10", "--tolerance", "5", "--alternatives", "5"];
  const page = await designPage(queryOf(args));
  const pdf = Buffer.from(await page.pdf({ format: "A4" })).toString("latin1");
  assert.equal((pdf.match(/\/Type\s*\/Page\b/g) || []).length, 1);
  await page.emulateMediaType("print");
  assert.equal(await page.$eval("#form", (e) => e.checkVisibility()), false);
  await page.emulateMediaType(null);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  const background = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  const [r, g, b] = background.match(/\d+/g).map(Number);
  assert.ok(r + g + b < 150, background);
  await page.close();
});
