// SPDX-License-Identifier: MIT
// The site as a web host serves it: the pages over HTTP, and attenuator.mjs imported by
// another page's script in the browser.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { after, before, test } from "node:test";

import { launchBrowser } from "./browser.mjs";
import { designCases, nativeDesign, site } from "./cases.mjs";

const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css" };
let server;
let origin;
let browser;
before(async () => {
  const root = site("");
  server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://host").pathname));
    try {
      const body = await readFile(join(root, path));
      response.writeHead(200, { "Content-Type": types[extname(path)] || "text/plain" });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
});

test("another page's script imports attenuator.mjs and gets the command line's output", async () => {
  const page = await browser.newPage();
  await page.goto(`${origin}/FONTS.txt`);
  const results = await page.evaluate(async (cases) => {
    const { design } = await import("/attenuator.mjs");
    return cases.map((args) => design([...args, "--format", "json"]));
  }, designCases.slice(0, 4));
  results.forEach((result, i) => {
    assert.deepEqual(result, nativeDesign([...designCases[i], "--format", "json"]));
  });
  await page.close();
});

test("served over HTTP, both pages start", async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${origin}/index.html?network=t&loss=10`);
  await page.waitForFunction(() => document.body.dataset.state === "ready");
  await page.goto(`${origin}/classic.html`);
  await page.waitForFunction(() => document.body.dataset.waiting === "key");
  assert.deepEqual(errors, []);
  await page.close();
});
