// SPDX-License-Identifier: MIT
// classic.html as users meet it: real key events typed into the canvas, and the canvas read
// back pixel for pixel against the window's renderer run natively on the same keys.
import assert from "node:assert/strict";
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
