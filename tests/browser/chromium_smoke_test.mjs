// The browser tooling works on this machine: chromium starts, lays out a page at a phone's width,
// reports its boxes, runs a click, and refuses nothing it should load.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchChromium, openFile, boxes, pageScrollsSideways, PHONE } from "./chromium.mjs";

const folder = fs.mkdtempSync(path.join(os.tmpdir(), "scorvane-browser-"));
const file = path.join(folder, "page.html");
fs.writeFileSync(
  file,
  `<!doctype html><meta name="viewport" content="width=device-width">
   <div id="wide" style="width:600px">wide</div><button onclick="this.textContent='done'">go</button>`,
);
const browser = await launchChromium();
try {
  const page = await openFile(browser, file, PHONE);
  const [wide] = await boxes(page, "#wide");
  assert.equal(wide.width, 600);
  assert.equal(await pageScrollsSideways(page), true, "a 600 px block is wider than a phone");
  await page.tap("button");
  assert.equal(await page.$eval("button", (b) => b.textContent), "done");
  assert.deepEqual(page.problems, []);
} finally {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
console.log("chromium smoke test: ok");
