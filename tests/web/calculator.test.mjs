// SPDX-License-Identifier: MIT
// index.html as users meet it: a design from a link, its JSON and CSV downloaded, its table
// read back, the form typed into, errors beside their field, a phone-sized screen.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser, openPage } from "./browser.mjs";
import { designCases, nativeDesign } from "./cases.mjs";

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

async function designPage(query, viewport) {
  const page = await openPage(browser, "index.html", query, viewport);
  await page.waitForFunction(() => document.body.dataset.state);
  return page;
}

// What a download button saves, read from the download folder.
async function download(page, button) {
  const folder = mkdtempSync(join(tmpdir(), "attenuator-download-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  await page.click(button);
  const kind = button.endsWith("json") ? "json" : "csv";
  const file = join(folder, `attenuator.${kind}`);
  for (let i = 0; i < 200 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 25));
  return readFileSync(file, "utf8");
}

test("a link's design downloads as the command line's JSON and CSV, byte for byte", async () => {
  for (const args of designCases) {
    const page = await designPage(queryOf(args));
    assert.equal(await page.$eval("body", (b) => b.dataset.state), "ready", args.join(" "));
    assert.equal(await download(page, "#save-json"), nativeDesign([...args, "--format", "json"]).stdout);
    assert.equal(await download(page, "#save-csv"), nativeDesign([...args, "--format", "csv"]).stdout);
    assert.deepEqual(page.pageErrors, []);
    await page.close();
  }
});

test("the table shows the figures of the command line's text", async () => {
  for (const args of designCases) {
    const page = await designPage(queryOf(args));
    const shown = await page.evaluate(() => ({
      heading: document.getElementById("heading").textContent,
      rows: [...document.querySelectorAll("#table tr")].map((tr) => [...tr.cells].map((c) => c.textContent)),
      standard: document.getElementById("standard").textContent,
      tolerance: document.getElementById("tolerance").textContent,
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

test("typed into with the keyboard alone, the form recomputes and the link follows", async () => {
  const page = await designPage("");
  // Tab order: the link to the other page, the network, the ways to give the loss, the loss.
  const focused = [];
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press("Tab");
    focused.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
  }
  assert.deepEqual(focused, ["A", "network", "way-loss", "field-loss"]);
  await page.keyboard.type("20");
  await page.focus("#field-power");
  await page.keyboard.type("10");
  await page.waitForFunction(() => document.getElementById("heading").textContent.includes("10 W in"));
  const url = new URL(page.url());
  assert.equal(url.searchParams.get("loss"), "20");
  assert.equal(url.searchParams.get("power"), "10");
  assert.equal(await download(page, "#save-json"), nativeDesign(["t", "--loss", "20", "--power", "10", "--format", "json"]).stdout);
  await page.close();
});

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
  const page = await designPage(queryOf(["pi", "--zin", "abc", "--loss", "10"]));
  await page.click("#field-zin", { clickCount: 3 });
  await page.keyboard.type("75");
  await page.waitForFunction(() => document.body.dataset.state === "ready");
  assert.equal(await page.$eval("#field-zin-error", (e) => e.textContent), "");
  await page.close();
});

test("on a phone-sized screen nothing runs off the side", async () => {
  const page = await designPage(queryOf(designCases[3]), { width: 360, height: 740, isMobile: true });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than the screen`);
  await page.close();
});
