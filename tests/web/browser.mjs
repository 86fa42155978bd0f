// SPDX-License-Identifier: MIT
// Debian's chromium, headless, driven through the DevTools protocol; never a downloaded one.
import puppeteer from "puppeteer-core";
import { pathToFileURL } from "node:url";

import { site } from "./cases.mjs";

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
}

// A page of the site opened straight from disk, as a user who unpacked the folder would.
export async function openPage(browser, file, query = "", viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  page.pageErrors = errors;
  await page.goto(pathToFileURL(site(file)).href + query);
  return page;
}
