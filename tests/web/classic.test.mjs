// SPDX-License-Identifier: MIT
// classic.html as users meet it: real key events typed into the canvas, and the canvas read
// back pixel for pixel against the window's renderer run natively on the same keys.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { after, before, test } from "node:test";

import { launchBrowser, openPage } from "./browser.mjs";
import { nativeFrame } from "./cases.mjs";

const kBreak = "\x1c"; // Ctrl-\ in a key script of the native program

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function classicPage() {
  const page = await openPage(browser, "classic.html");
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  return page;
}

// Types a key script as real key events: Enter for "\r", Ctrl+\ for the break.
async function type(page, keys) {
  for (const key of keys) {
    if (key === "\r") {
      await page.keyboard.press("Enter");
    } else if (key === kBreak) {
      await page.keyboard.down("Control");
      await page.keyboard.press("Backslash");
      await page.keyboard.up("Control");
    } else {
      await page.keyboard.press(key);
    }
  }
}

// Once the program waits for the next key (or has ended), the canvas as RGBA bytes.
async function canvasPixels(page) {
  await page.waitForFunction(() => document.body.dataset.waiting === "key" || document.body.dataset.ended);
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

function assertSamePicture(actual, expected, what) {
  assert.equal(actual.length, 640 * 350 * 4, what);
  if (!actual.equals(expected)) {
    let first = 0;
    while (actual[first] === expected[first]) ++first;
    const pixel = Math.floor(first / 4);
    assert.fail(`${what}: the canvas differs from the native picture first at x ${pixel % 640}, y ${Math.floor(pixel / 640)}`);
  }
}

test("a PI and a T with power IN 0, typed key by key, look as in the window", async () => {
  const scripts = [
    ["the title", ""],
    ["the choice", "x"],
    ["a PI, power OUT asked", "xp100\r"],
    ["a PI's results", "xp100\r1\r50\r50\r"],
    ["a T with power IN 0", "xp100\r1\r50\r50\ryt0\r50\r75\r10\r"],
  ];
  const page = await classicPage();
  let typed = "";
  for (const [what, script] of scripts) {
    await type(page, script.slice(typed.length));
    typed = script;
    assertSamePicture(await canvasPixels(page), nativeFrame(script), what);
  }
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

test("keys typed ahead, all before the program reads one, give the same screens", async () => {
  const page = await classicPage();
  // One task queues every key: the program runs again only after it.
  await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const keys = [["x", "KeyX"], ["p", "KeyP"], ["2", "Digit2"], ["0", "Digit0"], ["Enter", "Enter"],
      ["1", "Digit1"], ["Enter", "Enter"], ["6", "Digit6"], ["0", "Digit0"], ["0", "Digit0"], ["Enter", "Enter"],
      ["5", "Digit5"], ["0", "Digit0"], ["Enter", "Enter"]];
    for (const [key, code] of keys) canvas.dispatchEvent(new KeyboardEvent("keydown", { key, code, bubbles: true }));
  });
  assertSamePicture(await canvasPixels(page), nativeFrame("xp20\r1\r600\r50\r"), "typed ahead");
  await page.close();
});

test("Ctrl-\\ and Ctrl+Pause break at once; the page says it has ended and starts again", async () => {
  for (const breakKey of ["Backslash", "Pause"]) {
    const page = await classicPage();
    await type(page, "xp12");
    await page.keyboard.down("Control");
    await page.keyboard.press(breakKey);
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.body.dataset.ended);
    assertSamePicture(await canvasPixels(page), nativeFrame(`xp12${kBreak}`), `break by ${breakKey}`);
    assert.match(await page.$eval("#ended-text", (e) => e.textContent), /has ended/);
    assert.equal(await page.evaluate(() => document.activeElement.id), "again");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => !document.body.dataset.ended && document.body.dataset.waiting === "key");
    assertSamePicture(await canvasPixels(page), nativeFrame(""), "started again");
    await page.close();
  }
});

test("the bell code typed into an entry line rings the page's bell once", async () => {
  const page = await classicPage();
  await type(page, "xp");
  await page.keyboard.down("Control");
  await page.keyboard.press("g");
  await page.keyboard.up("Control");
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  assert.equal(await page.$eval("body", (b) => b.dataset.beeps), "1");
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

test("a run-time error report stays on the screen and below it", async () => {
  const page = await classicPage();
  const script = "xt10\r0\r50\r50\r";
  await type(page, script);
  await page.waitForFunction(() => document.body.dataset.ended === "error");
  assertSamePicture(await canvasPixels(page), nativeFrame(script), "the error report");
  assert.match(await page.$eval("#ended-text", (e) => e.textContent), /Error 11 {2}at pgm-ctr: 784/);
  await page.close();
});

// The screen the native program ends on after `keys`, as the 25 rows of its text stream.
function nativeRows(keys) {
  const stream = spawnSync(process.env.ATTENUATOR_BINARY, [], { input: keys, encoding: "utf8" }).stdout;
  const pages = stream.split("\f\n");
  return pages[pages.length - 1].split("\n").slice(0, 25);
}

const mirrorRows = (page) => page.$$eval("#mirror > div", (rows) => rows.map((row) => row.textContent));
const pi = "p100\r1\r50\r50\r";

test("the screen's 25 rows are text in the page, and the rows that changed are announced at each key wait", async () => {
  const page = await classicPage();
  assert.deepEqual(await mirrorRows(page), nativeRows(""));
  await type(page, `x${pi}`);
  await canvasPixels(page);
  assert.deepEqual(await mirrorRows(page), nativeRows(`x${pi}`));
  const announced = await page.$eval("#changes", (e) => ({ text: e.textContent, live: e.getAttribute("aria-live") }));
  assert.equal(announced.live, "polite");
  assert.match(announced.text, /PI-network[\s\S]*Another calculation Y\/N \?/);
  await page.close();
});

test("Tab and Shift+Tab leave the canvas untyped: to the design calculator and back by keyboard alone", async () => {
  const page = await classicPage();
  assert.match(await page.$eval("#how", (e) => e.textContent), /Tab and Shift\+Tab move\s+on to the rest of the page/);
  const shiftTab = async () => {
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    return page.evaluate(() => document.activeElement.id || document.activeElement.textContent);
  };
  await page.keyboard.press("Tab");
  assert.notEqual(await page.evaluate(() => document.activeElement.id), "screen");
  assertSamePicture(await canvasPixels(page), nativeFrame(""), "after Tab");
  assert.equal(await shiftTab(), "screen");
  assert.equal(await shiftTab(), "Design calculator");
  assertSamePicture(await canvasPixels(page), nativeFrame(""), "after Shift+Tab");
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
  assert.match(page.url(), /index\.html$/);
  await page.waitForFunction(() => document.body.dataset.state === "ready");
  await page.keyboard.press("Tab");
  assert.match(await page.evaluate(() => document.activeElement.textContent), /^The program/);
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  assert.match(page.url(), /classic\.html$/);
  await page.close();
});

const phone = { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// The canvas's box on the screen and how many device pixels a program pixel takes.
const canvasBox = (page) => page.evaluate(() => {
  const box = document.getElementById("screen").getBoundingClientRect();
  return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, devicePixels: (box.width * devicePixelRatio) / 640 };
});

test("on a phone a whole PI calculation runs from the key row alone, on a screen that fits", async () => {
  const page = await openPage(browser, "classic.html", "", phone);
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  assert.equal(await page.$eval("#keys", (e) => e.checkVisibility()), true);
  const box = await canvasBox(page);
  assert.ok(box.left >= 0 && box.right <= 360 && box.bottom <= 740, JSON.stringify(box));
  assert.equal(box.devicePixels, 1);
  const over = await page.evaluate(() => [...document.querySelectorAll("body *")]
    .filter((e) => e.checkVisibility() && e.getBoundingClientRect().right > document.documentElement.clientWidth)
    .map((e) => e.id || e.textContent));
  assert.deepEqual(over, []);
  const taps = { "\r": "Enter" };
  for (const key of `\r${pi}`) {
    await page.tap(`#keys button[data-key="${taps[key] || key.toUpperCase()}"]`);
  }
  assertSamePicture(await canvasPixels(page), nativeFrame(`\r${pi}`), "from the key row");
  assert.equal((await mirrorRows(page))[5].trim(), "PI-network");
  for (const key of ["Y", "P", "1", "Ctrl-Break"]) await page.tap(`#keys button[data-key="${key}"]`);
  await page.waitForFunction(() => document.body.dataset.ended);
  assertSamePicture(await canvasPixels(page), nativeFrame(`\r${pi}yp1${kBreak}`), "the break from the key row");
  assert.deepEqual(page.pageErrors, []);
  await page.close();
});

test("on a phone the on-screen keyboard's text reaches the program through the same keys", async () => {
  const page = await openPage(browser, "classic.html", "", phone);
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  await page.tap("#screen");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
  const session = await page.createCDPSession();
  for (const text of ["x", "p100", "\n", "1", "\n", "50", "\n", "5", "0", "\n"]) {
    await session.send("Input.insertText", { text });
  }
  assertSamePicture(await canvasPixels(page), nativeFrame(`x${pi}`), "from insertText");
  assert.equal(await page.$eval("#typing", (e) => e.value), "");
  // An input method's keydown (229, "Unidentified") is not a key of its own.
  await page.evaluate(() => {
    document.getElementById("typing").dispatchEvent(new KeyboardEvent("keydown", { key: "Unidentified", keyCode: 229, bubbles: true }));
  });
  assertSamePicture(await canvasPixels(page), nativeFrame(`x${pi}`), "after a 229 keydown");
  await page.close();
});

test("the picture fits a phone on its side, and browser zoom at 200 % doubles it", async () => {
  const page = await openPage(browser, "classic.html", "", { ...phone, width: 740, height: 360 });
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  const side = await canvasBox(page);
  assert.ok(side.left >= 0 && side.right <= 740 && side.top >= 0, JSON.stringify(side));
  assert.ok(side.right - side.left >= 740 * 0.6, `${side.right - side.left} px of 740`);
  await page.close();
  // Zoom is a device pixel ratio twice as large on a page half as wide, in CSS pixels.
  const desk = await openPage(browser, "classic.html", "", { width: 1600, height: 900, deviceScaleFactor: 1 });
  await desk.waitForFunction(() => document.body.dataset.waiting === "key");
  const normal = await canvasBox(desk);
  await desk.setViewport({ width: 800, height: 450, deviceScaleFactor: 2 });
  await desk.waitForFunction(() => document.body.dataset.scale === "2");
  const zoomed = await canvasBox(desk);
  assert.equal(normal.devicePixels, 1);
  assert.equal(zoomed.devicePixels, 2);
  await desk.close();
});
