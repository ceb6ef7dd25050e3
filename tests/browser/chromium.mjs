// Debian's chromium, headless, driven through its DevTools protocol by puppeteer-core: the one way
// the tests open the pages Scorvane writes (the week's page, the season, the pick form) as a person
// would see them. Each launch gets a fresh profile and nothing that reaches out to the network;
// the sandbox is left off only when running as root, where chromium refuses to start with it.
import { execFileSync } from "node:child_process";
import { pathToFileURL } from "node:url";
import path from "node:path";
import puppeteer from "puppeteer-core";

// The chromium to run: $CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("chromium is not on PATH (scripts/install-deps.sh installs Debian's chromium)");
  }
}

// A headless browser; close it when done (browser.close()).
export async function launchChromium({ downloads } = {}) {
  const args = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--hide-scrollbars",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
  });
  if (downloads) {
    const session = await browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", {
      behavior: "allow",
      downloadPath: path.resolve(downloads),
      eventsEnabled: true,
    });
  }
  return browser;
}

// The viewports the pages are judged at: a phone (with touch) and a desktop.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
export const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1 };

// A new tab at the viewport, showing the local file; failed requests and page errors are collected
// in page.problems so that a test can insist that a page loads nothing and throws nothing.
export async function openFile(browser, file, viewport = DESKTOP) {
  const page = await browser.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push("page error: " + error.message));
  page.on("requestfailed", (request) => page.problems.push("request failed: " + request.url()));
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push("console error: " + message.text());
  });
  await page.setViewport(viewport);
  await page.goto(pathToFileURL(path.resolve(file)).href, { waitUntil: "load" });
  return page;
}

// The box of each element the selector finds, as the layout placed it (CSS pixels, relative to
// the viewport), with its text: what tests measure to say what is in view.
export async function boxes(page, selector) {
  return page.$$eval(selector, (elements) =>
    elements.map((element) => {
      const box = element.getBoundingClientRect();
      return {
        text: element.textContent.trim(),
        left: box.left,
        right: box.right,
        top: box.top,
        bottom: box.bottom,
        width: box.width,
        height: box.height,
      };
    }),
  );
}

// Whether the page itself scrolls sideways: its content is wider than the layout viewport (a
// phone's browser would zoom out or scroll the whole page). window.innerWidth is no measure on a
// phone, where it grows with the content as the page is zoomed out to fit.
export async function pageScrollsSideways(page) {
  return page.evaluate(
    () => document.documentElement.scrollWidth > document.documentElement.clientWidth + 0.5,
  );
}
