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

test("a module Web Worker imports attenuator.mjs and gets the command line's output", async () => {
  const page = await browser.newPage();
  await page.goto(`${origin}/FONTS.txt`);
  const words = [...designCases[2], "--format", "csv"];
  const result = await page.evaluate(async (args) => {
    // The worker says when its import is done: a message sent before would find no handler.
    const source = `import { design } from "${location.origin}/attenuator.mjs";
      self.onmessage = (event) => self.postMessage(design(event.data));
      self.postMessage("ready");`;
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })), {
      type: "module",
    });
    return new Promise((resolve, reject) => {
      worker.onmessage = (event) => {
        if (event.data === "ready") worker.postMessage(args);
        else resolve(event.data);
      };
      worker.onerror = (event) => reject(new Error(event.message || "the worker failed to start"));
    });
  }, words);
  assert.deepEqual(result, nativeDesign(words));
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
