// SPDX-License-Identifier: MIT
// The README's pictures of the two pages, taken in headless chromium from the built site:
// docs/web-calculator.png (a PI pad for 10 W from a link, on a 1366 x 768 laptop),
// docs/web-calculator-phone.png (the same on a 360 x 740 phone, its summary in view below the
// inputs), docs/web-classic.png (the program's results for the same pad as typed into
// classic.html) and docs/web-classic-phone.png (the same on the phone, from its key row).
// Usage: node scripts/web-pictures.mjs (ATTENUATOR_SITE names build-web/); see web-pictures.sh.
import { launchBrowser, openPage } from "../tests/web/browser.mjs";

const browser = await launchBrowser();
const link = "?network=pi&zin=50&loss=20&series=E24&power=10";
const phone = { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

const calculator = await openPage(browser, "index.html", link, { width: 1366, height: 768 });
await calculator.waitForFunction(() => document.body.dataset.state === "ready");
await calculator.screenshot({ path: "docs/web-calculator.png" });

const onPhone = await openPage(browser, "index.html", link, phone);
await onPhone.waitForFunction(() => document.body.dataset.state === "ready");
await onPhone.screenshot({ path: "docs/web-calculator-phone.png" });

const keys = [" ", "p", "1", "0", "0", "Enter", "1", "Enter", "5", "0", "Enter", "5", "0", "Enter"];
const classic = await openPage(browser, "classic.html", "", { width: 700, height: 540 });
await classic.waitForFunction(() => document.body.dataset.waiting === "key");
for (const key of keys) await classic.keyboard.press(key);
await classic.waitForFunction(() => document.body.dataset.waiting === "key");
await classic.screenshot({ path: "docs/web-classic.png" });

const classicPhone = await openPage(browser, "classic.html", "", phone);
await classicPhone.waitForFunction(() => document.body.dataset.waiting === "key");
for (const key of keys) {
  const label = key === " " ? "Enter" : key.length === 1 ? key.toUpperCase() : key;
  await classicPhone.tap(`#keys button[data-key="${label}"]`);
}
await classicPhone.waitForFunction(() => document.body.dataset.waiting === "key");
await classicPhone.screenshot({ path: "docs/web-classic-phone.png" });

await browser.close();
