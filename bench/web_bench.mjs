// SPDX-License-Identifier: MIT
// The browser build's figures in headless chromium: the site's weight, the first frame of
// classic.html, a key's echo in its canvas, the calculator's recomputation on each input, and
// what the program costs while it waits for a key.
// Usage: node bench/web_bench.mjs (ATTENUATOR_SITE names build-web/).
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { launchBrowser, openPage } from "../tests/web/browser.mjs";

const site = process.env.ATTENUATOR_SITE;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = [];
const row = (figure, measured, goal) => rows.push(`| ${figure} | ${measured} | ${goal} |`);

// Every file as a server would send it gzip'd.
let raw = 0;
let zipped = 0;
for (const file of readdirSync(site)) {
  const bytes = readFileSync(join(site, file));
  raw += bytes.length;
  zipped += gzipSync(bytes, { level: 9 }).length;
}
row("build-web/, gzip'd (raw)", `${(zipped / 1024).toFixed(0)} kB (${(raw / 1024).toFixed(0)} kB)`, "≤ 400 kB");

const browser = await launchBrowser();

// The first frame: milliseconds from navigation to the first picture in the canvas.
const firstFrames = [];
for (let i = 0; i < 9; ++i) {
  const page = await openPage(browser, "classic.html");
  await page.waitForFunction(() => document.body.dataset.firstFrameMs);
  firstFrames.push(Number(await page.$eval("body", (b) => b.dataset.firstFrameMs)));
  await page.close();
}
row("classic.html: first frame after navigation (median of 9)", `${median(firstFrames).toFixed(0)} ms`, "≤ 150 ms");

// A key's echo: keydown to the next animation frame after its picture, in an entry line.
const page = await openPage(browser, "classic.html");
await page.waitForFunction(() => document.body.dataset.waiting === "key");
await page.keyboard.press("x");
await page.keyboard.press("p");
await page.waitForFunction(() => document.body.dataset.waiting === "key");
const echoes = [];
for (let i = 0; i < 41; ++i) {
  await page.evaluate(() => delete document.body.dataset.echoMs);
  await page.keyboard.press(i % 8 === 7 ? "Escape" : "5");
  await page.waitForFunction(() => document.body.dataset.echoMs);
  echoes.push(Number(await page.$eval("body", (b) => b.dataset.echoMs)));
}
row("classic.html: key echo, keydown to the frame shown (median of 41)", `${median(echoes).toFixed(1)} ms`, "≤ 16 ms");

// Idle: CPU time and timers while the program waits in an entry line for 3 s, beside an empty
// page measured the same way (what the measuring itself costs).
const idleSeconds = 3;
async function idle(target) {
  const session = await target.createCDPSession();
  await session.send("Performance.enable");
  const metric = async (name) =>
    (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  await target.evaluate(() => {
    window.timersSet = 0;
    for (const name of ["setTimeout", "setInterval", "requestAnimationFrame"]) {
      const original = window[name];
      window[name] = (...args) => {
        window.timersSet += 1;
        return original(...args);
      };
    }
  });
  await new Promise((resolve) => setTimeout(resolve, 200));
  const before = await metric("TaskDuration");
  await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
  const after = await metric("TaskDuration");
  return { cpu: ((after - before) / idleSeconds) * 100, timers: await target.evaluate(() => window.timersSet) };
}
const waiting = await idle(page);
const empty = await browser.newPage();
await empty.goto("about:blank");
const baseline = await idle(empty);
await empty.close();
row(
  `classic.html waiting for a key: main-thread CPU over ${idleSeconds} s (an empty page)`,
  `${waiting.cpu.toFixed(2)} % (${baseline.cpu.toFixed(2)} %)`,
  "0 %",
);
row("classic.html waiting for a key: timers and animation frames asked for", String(waiting.timers), "0");
await page.close();

// The calculator: each input recomputes the design and lays out its table and schematic.
const calculator = await openPage(browser, "index.html", "?network=pi&zin=50&loss=20&series=E96&power=10");
await calculator.waitForFunction(() => document.body.dataset.state === "ready");
await calculator.evaluate(() => window.recomputeTimes.splice(0));
for (const loss of ["12.5", "20.5", "30.5", "6.25", "40.5", "3.25", "15.5", "25.5", "9.75", "50.5"]) {
  await calculator.click("#field-loss", { clickCount: 3 });
  await calculator.keyboard.type(loss);
}
const recomputes = await calculator.evaluate(() => window.recomputeTimes.slice());
row(`index.html: recompute on an input (median / worst of ${recomputes.length})`, `${median(recomputes).toFixed(1)} / ${Math.max(...recomputes).toFixed(1)} ms`, "≤ 16 ms");
await calculator.close();
await browser.close();

console.log("\nThe pages (headless chromium):\n| Figure | Measured | Goal |\n|---|---|---|");
console.log(rows.join("\n"));
