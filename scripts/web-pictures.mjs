// SPDX-License-Identifier: MIT
// The README's pictures of the two pages, taken in headless chromium from the built site:
// docs/web-calculator.png (a PI pad for 10 W from a link) and docs/web-classic.png (the
// program's results for the same pad as typed into classic.html).
// Usage: node scripts/web-pictures.mjs (ATTENUATOR_SITE names build-web/); see web-pictures.sh.
import { launchBrowser, openPage } from "../tests/web/browser.mjs";

const browser = await launchBrowser();

const calculator = await openPage(browser, "index.html",
  "?network=pi&zin=50&loss=20&series=E24&power=10", { width: 900, height: 1000 });
await calculator.waitForFunction(() => document.body.dataset.state === "ready");
await calculator.screenshot({ path: "docs/web-calculator.png", fullPage: true });

const classic = await openPage(browser, "classic.html", "", { width: 700, height: 540 });
await classic.waitForFunction(() => document.body.dataset.waiting === "key");
for (const key of [" ", "p", "1", "0", "0", "Enter", "1", "Enter", "5", "0", "Enter", "5", "0", "Enter"]) {
  await classic.keyboard.press(key);
}
await classic.waitForFunction(() => document.body.dataset.waiting === "key");
await classic.screenshot({ path: "docs/web-classic.png" });

await browser.close();
