// scorvane-pool serve as participants meet it, in Debian's chromium at a phone's size and a
// desktop's: each opens their own link, picks and saves; one changes a game not started; once the
// first game's kickoff (set seconds ahead) has passed it shows locked and its picks appear to
// everyone on the week's page, while the next game's stay hidden; a result entered with enter
// appears on the page without restarting the service.
// Usage: node serve_test.mjs SCORVANE_POOL TEAMS.csv
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import { after, before, test } from "node:test";
import { launchChromium, boxes, pageScrollsSideways, PHONE, DESKTOP } from "./chromium.mjs";

const [frontEnd, teamsFile] = process.argv.slice(2).map((file) => path.resolve(file));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "scorvane-serve-"));
const shots = process.env.SCREENSHOTS ? path.resolve(process.env.SCREENSHOTS) : work;
const games = 14;
// Game 1 starts this many seconds after the forms are made: time for both to pick first.
const lead = 30;

let browser;
let service;
let origin;
let links;
let firstKickoff;
let stopping = false;

function run(...args) {
  const result = spawnSync(frontEnd, args, { cwd: work, encoding: "utf8" });
  assert.equal(result.status, 0, `${args.join(" ")}: ${result.stderr}`);
  return result.stdout;
}

function iso(seconds) {
  return new Date(seconds * 1000).toISOString().replace(/\.\d+Z$/, "Z");
}

before(async () => {
  const now = Math.floor(Date.now() / 1000);
  firstKickoff = now + lead;
  const rows = fs.readFileSync(teamsFile, "utf8").split(/\r?\n/).filter((row) => row !== "");
  const teams = [rows[0] + ",Kickoff"].concat(rows.slice(1).map((row, i) => {
    const game = Math.floor(i / 2);
    return row + "," + (i % 2 === 0 ? iso(game === 0 ? firstKickoff : now + 3600 + game) : "");
  }));
  fs.writeFileSync(path.join(work, "teams.csv"), teams.join("\r\n") + "\r\n");
  fs.writeFileSync(path.join(work, "people.csv"),
    "Participant,Address\r\nAnn Tremaine,ann@example.org\r\nBea Okafor,bea@example.org\r\n");
  fs.mkdirSync(path.join(work, "pool"));
  run("picks", "form", "--teams", "teams.csv", "--participants", "people.csv", "--out", "week",
    "--title", "OFFICE POOL, WEEK 3", "--base-url", "http://127.0.0.1:1");
  const tokens = fs.readFileSync(path.join(work, "week/tokens.csv"), "utf8").split("\r\n")
    .slice(1, 3).map((row) => row.split(",")[1]);
  service = spawn(frontEnd, ["serve", "--listen", "127.0.0.1:0", "--forms", "week", "--dir", "pool"],
    { cwd: work, stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((resolve, reject) => {
    readline.createInterface({ input: service.stdout }).once("line", resolve);
    service.once("exit", (code) => reject(new Error("serve ended: " + code)));
  });
  origin = line.match(/(http:\/\/127\.0\.0\.1:\d+)\//)[1];
  service.on("exit", (code, signal) => {
    if (!stopping) console.error(`serve ended while the test ran: status ${code}, signal ${signal}`);
  });
  links = tokens.map((token) => `${origin}/p/${token}`);
  browser = await launchChromium();
});

after(async () => {
  if (browser) await browser.close();
  stopping = true;
  if (service) service.kill("SIGTERM");
  if (!process.env.SCREENSHOTS) fs.rmSync(work, { recursive: true, force: true });
});

async function open(url, viewport) {
  const page = await browser.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push("page error: " + error.message));
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push("console error: " + message.text());
  });
  page.on("request", (request) => {
    if (!request.url().startsWith(origin)) page.problems.push("fetched " + request.url());
  });
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load" });
  return page;
}

// A tap on what the selector finds, brought to the middle of the screen first, clear of the bar
// that stays at the bottom.
async function tapOn(page, selector) {
  await page.$eval(selector, (element) => element.scrollIntoView({ block: "center" }));
  await page.tap(selector);
}
async function clickOn(page, selector) {
  await page.$eval(selector, (element) => element.scrollIntoView({ block: "center" }));
  await page.click(selector);
}

async function checked(page, game) {
  return page.$eval(`#game-${game} input[type=radio]:checked`, (radio) => Number(radio.value))
    .catch(() => null);
}

async function save(page, tapping) {
  await Promise.all([
    page.waitForNavigation({ waitUntil: "load" }),
    tapping ? tapOn(page, "#save") : clickOn(page, "#save"),
  ]);
  const answer = await page.$("#answer");
  assert.ok(answer, "no answer to the save: " + (await page.$eval("body", (b) => b.textContent)));
  return answer.evaluate((element) => ({ text: element.textContent, good: element.className }));
}

test("a participant picks by touch on a phone, saves, and changes a game not started", async () => {
  const page = await open(links[0], PHONE);
  assert.match(await page.$eval("#stored", (p) => p.textContent), /Nothing stored yet/);
  assert.equal(await pageScrollsSideways(page), false);
  for (let g = 1; g <= games; g++) await tapOn(page, `#game-${g} input[value="${2 * g - 1}"] + span`);
  await page.screenshot({ path: path.join(shots, "serve-phone-picked.png") });
  const answer = await save(page, true);
  assert.equal(answer.good, "good", answer.text);
  assert.match(answer.text, /^Saved at \d\d:\d\d:\d\d UTC: your picks are stored\.$/);
  assert.match(await page.$eval("#stored", (p) => p.textContent),
    /^Stored: your picks as saved at \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\.$/);
  for (let g = 1; g <= games; g++) assert.equal(await checked(page, g), 2 * g - 1, `game ${g}`);
  // The save button stays in view at the bottom of the phone's screen.
  const [button] = await boxes(page, "#save");
  assert.ok(button.bottom <= PHONE.height && button.top >= 0, JSON.stringify(button));
  await page.screenshot({ path: path.join(shots, "serve-phone-saved.png") });

  // Game 2 to its other team, and game 3 up a place: it takes game 2's 13 points.
  await tapOn(page, `#game-2 input[value="4"] + span`);
  await tapOn(page, "#game-3 button.up");
  assert.equal(await page.$eval("#points-3", (input) => input.value), "13");
  assert.equal(await page.$eval("#points-2", (input) => input.value), "12");
  const changed = await save(page, true);
  assert.equal(changed.good, "good", changed.text);
  await page.reload({ waitUntil: "load" });
  assert.equal(await checked(page, 2), 4);
  assert.equal(await page.$eval("#points-3", (input) => input.value), "13");
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("another participant picks with the mouse at a desktop's size", async () => {
  const page = await open(links[1], DESKTOP);
  for (let g = 1; g <= games; g++) await clickOn(page, `#game-${g} input[value="${2 * g}"] + span`);
  const answer = await save(page, false);
  assert.equal(answer.good, "good", answer.text);
  await page.screenshot({ path: path.join(shots, "serve-desktop-saved.png"), fullPage: true });
  const week = await open(origin + "/", DESKTOP);
  assert.match(await week.$eval("#picked", (p) => p.textContent), /^2 of 2 participants have picked/);
  assert.deepEqual(page.problems.concat(week.problems), []);
  await page.close();
  await week.close();
});

test("from its kickoff a game is locked, and its picks are shown to everyone", async () => {
  // The pool is made from what was served, before the first kickoff.
  run("picks", "gather", "--forms", "week", "-o", "picks.csv");
  run("create", "--dir", "pool", "--name", "OFFICE", "--title", "OFFICE POOL", "week/teams.csv",
    "picks.csv");
  const before = await open(origin + "/", DESKTOP);
  const hidden = await before.$$eval('td[data-game="1"]', (cells) => cells.map((c) => c.dataset.outcome));
  assert.deepEqual(hidden, ["hidden until its kickoff", "hidden until its kickoff"]);
  await before.close();

  await new Promise((resolve) => setTimeout(resolve, Math.max(0, firstKickoff * 1000 - Date.now()) + 1500));
  const page = await open(links[0], PHONE);
  assert.equal(await page.$eval("#game-1", (item) => item.classList.contains("locked")), true);
  assert.equal(await page.$eval("#game-1 input[value='2']", (radio) => radio.disabled), true);
  assert.match(await page.$eval("#game-1 .kickoff", (p) => p.textContent), /^Locked: started /);
  // Game 3 holds 13 points and game 1, started, 14: game 3 cannot move up.
  await tapOn(page, "#game-3 button.up");
  assert.match(await page.$eval("#status", (p) => p.textContent), /Game 1 has started and keeps its 14 points/);
  assert.equal(await page.$eval("#points-3", (input) => input.value), "13");
  await page.$eval("#game-1", (item) => item.scrollIntoView({ block: "start" }));
  await page.screenshot({ path: path.join(shots, "serve-phone-locked.png") });
  // A game not started still changes.
  await tapOn(page, `#game-5 input[value="10"] + span`);
  const answer = await save(page, true);
  assert.equal(answer.good, "good", answer.text);
  assert.equal(await checked(page, 1), 1);
  assert.equal(await checked(page, 5), 10);
  // At a desktop's size the other participant finds it locked too.
  const desk = await open(links[1], DESKTOP);
  assert.equal(await desk.$eval("#game-1", (item) => item.classList.contains("locked")), true);
  assert.equal(await desk.$eval("#game-1 input[value='1']", (radio) => radio.disabled), true);
  assert.match(await desk.$eval("#game-1 .kickoff", (p) => p.textContent), /^Locked: started /);
  assert.deepEqual(desk.problems, []);
  await desk.close();

  for (const viewport of [PHONE, DESKTOP]) {
    const week = await open(origin + "/", viewport);
    const shown = await week.$$eval('td[data-game="1"]', (cells) => cells.map((c) => c.dataset.outcome));
    assert.deepEqual(shown, ["open", "open"]);
    const next = await week.$$eval('td[data-game="2"]', (cells) => cells.map((c) => c.dataset.outcome));
    assert.deepEqual(next, ["hidden until its kickoff", "hidden until its kickoff"]);
    // The chances would tell the hidden picks: the page has none yet, and says from when.
    assert.equal(await week.$("th.chance"), null);
    const [later] = await boxes(week, "#chances-later");
    assert.match(later.text, /shown once every game left has started, from /);
    assert.ok(later.width > 0 && later.height > 0);
    assert.equal(await pageScrollsSideways(week), false);
    await week.screenshot({ path: path.join(shots, `serve-week-${viewport === PHONE ? "phone" : "desktop"}.png`) });
    assert.deepEqual(week.problems, []);
    await week.close();
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("a result entered with enter is on the page without restarting the service", async () => {
  run("enter", "--dir", "pool", "1", "HARB");
  for (const viewport of [PHONE, DESKTOP]) {
    const week = await open(origin + "/", viewport);
    const outcomes = await week.$$eval('tr[data-participant] td[data-game="1"]', (cells) =>
      cells.map((c) => c.dataset.outcome));
    assert.deepEqual(outcomes.sort(), ["lost", "won"]);
    assert.match(await week.$eval("body", (b) => b.textContent), /Harbor Gulls/);
    assert.equal(await pageScrollsSideways(week), false);
    const size = viewport === PHONE ? "phone" : "desktop";
    await week.screenshot({ path: path.join(shots, `serve-week-after-result-${size}.png`), fullPage: true });
    assert.deepEqual(week.problems, []);
    await week.close();
  }
});
