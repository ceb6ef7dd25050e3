// The week's page of a pool whose names the module's files cannot hold as given, and the season's
// of it after a week set up before the names file, laid out by Debian's chromium at a phone's width
// and a desktop's: the standings, the pick grid and the season show each name as given, whole and
// in view, where the module's files hold "Jacksonville Ja" and "Kim Sorensen".
//   node names_page_test.mjs POOL_COMMAND
// With SCREENSHOTS=FOLDER the page is photographed there at both widths.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { DESKTOP, launchChromium, openFile, pageScrollsSideways, PHONE } from "./chromium.mjs";

const [poolCommand] = process.argv.slice(2).map((file) => path.resolve(file));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "scorvane-names-page-"));
const page = path.join(scratch, "out", "WEEK.html");
const seasonPage = path.join(scratch, "out", "season.html");
const given = ["Kim Sørensen", "Maximiliane Oberhausen-Weiß", "Łucja Wiśniewska", "Ann Tremaine"];
let browser;

// As a spreadsheet program saves "CSV UTF-8": a byte order mark, CR LF, quotes where needed.
function spreadsheetCsv(rows) {
  const cell = (text) => (/[",\r\n]/.test(text) ? '"' + text.replaceAll('"', '""') + '"' : text);
  return "\ufeff" + rows.map((row) => row.map(cell).join(",")).join("\r\n") + "\r\n";
}

before(async () => {
  fs.writeFileSync(path.join(scratch, "teams.csv"), spreadsheetCsv([
    ["Team", "Short name"],
    ["Jacksonville Jaguars", "JAX"], ["Tennessee Titans", "TEN"],
    ["Kansas City Chiefs", "KC"], ["Green Bay Packers", "GB"],
  ]));
  fs.writeFileSync(path.join(scratch, "picks.csv"), spreadsheetCsv([
    ["Participant", "Game 1", "Points 1", "Game 2", "Points 2"],
    [given[0], "Jacksonville Jaguars", "2", "Kansas City Chiefs", "1"],
    [given[1], "Tennessee Titans", "1", "Green Bay Packers", "2"],
    [given[2], "TEN", "2", "KC", "1"],
    [given[3], "JAX", "1", "GB", "2"],
  ]));
  const run = (...args) => execFileSync(poolCommand, args, { cwd: scratch, stdio: "pipe" });
  run("create", "--dir", "week", "--name", "WEEK", "--title", "OFFICE POOL", "teams.csv", "picks.csv");
  run("enter", "--dir", "week", "1", "JAX");
  run("export", "--dir", "week", "--out", "out");
  // The week before, as set up before the names file: the module's spellings alone.
  run("create", "--dir", "before", "--name", "WEEK", "--title", "OFFICE POOL", "teams.csv", "picks.csv");
  fs.rmSync(path.join(scratch, "before", "WEEK.NAM"));
  run("season", "--out", "out", "before", "week");
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Each name cell of the table: its text, whether the layout cut it, and whether it lies in view.
async function nameCells(tab, selector, viewport) {
  const cells = await tab.$$eval(selector, (found) =>
    found.map((cell) => {
      const box = cell.getBoundingClientRect();
      return { text: cell.textContent.trim(), left: box.left, right: box.right,
               cut: cell.scrollWidth > cell.clientWidth + 0.5 };
    }),
  );
  for (const cell of cells) {
    assert.ok(cell.left >= -0.5 && cell.right <= viewport.width + 0.5, `"${cell.text}" out of view`);
    assert.equal(cell.cut, false, `"${cell.text}" cut`);
  }
  return cells.map((cell) => cell.text);
}

for (const viewport of [PHONE, DESKTOP]) {
  test(`at ${viewport.width} px the names stand as given, whole and in view`, async () => {
    const tab = await openFile(browser, page, viewport);
    if (process.env.SCREENSHOTS) {
      await tab.screenshot({ path: path.join(process.env.SCREENSHOTS, `names-${viewport.width}.png`), fullPage: true });
    }
    assert.equal(await pageScrollsSideways(tab), false, "the page itself scrolls sideways");
    assert.deepEqual((await nameCells(tab, "table.standings td.name", viewport)).sort(), [...given].sort());
    assert.deepEqual((await nameCells(tab, "table.grid tbody td.name > span", viewport)).sort(), [...given].sort());
    const text = await tab.evaluate(() => document.body.innerText);
    assert.match(text, /Jacksonville Jaguars/);
    assert.doesNotMatch(text, /Kim Sorensen|Jacksonville Ja\b/);
    assert.deepEqual(tab.problems, []);
  });

  test(`at ${viewport.width} px the season joins the week before by the module's spelling and shows the names as given`, async () => {
    const tab = await openFile(browser, seasonPage, viewport);
    if (process.env.SCREENSHOTS) {
      await tab.screenshot({ path: path.join(process.env.SCREENSHOTS, `names-season-${viewport.width}.png`), fullPage: true });
    }
    assert.equal(await pageScrollsSideways(tab), false, "the page itself scrolls sideways");
    assert.deepEqual((await nameCells(tab, "table.season td.name", viewport)).sort(), [...given].sort());
    assert.deepEqual(tab.problems, []);
  });
}
