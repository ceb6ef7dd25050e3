// The week's page and the season's of the largest pool (90 participants with names of 21
// characters, 18 games) laid out by Debian's chromium at a phone's width and a desktop's: what
// must be in view is measured where the layout placed it, not read from the DOM's text.
//   node export_page_test.mjs POOL_COMMAND FIXTURE
// POOL_COMMAND is scorvane-pool, FIXTURE scorvane_export_fixture. With SCREENSHOTS=FOLDER, each
// page is also photographed there, whole, at both widths.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import {
  boxes,
  DESKTOP,
  launchChromium,
  openFile,
  pageScrollsSideways,
  PHONE,
} from "./chromium.mjs";

const [poolCommand, fixture] = process.argv.slice(2).map((file) => path.resolve(file));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "scorvane-export-page-"));
const weekPage = path.join(scratch, "out", "LARGEST.html");
const seasonPage = path.join(scratch, "out", "season.html");
const hostilePage = path.join(scratch, "hostile", "out", "HOSTILE.html");
// Played to the end, two participants equal on points, the tiebreaker's total not recorded.
const awaitingPage = path.join(scratch, "awaiting", "out", "HOSTILE.html");
// The sample pool with 9 of its 14 games played: some can still win only with five results more.
const needsPage = path.join(scratch, "needs", "out", "OFFICE.html");
const kWeeks = 18;
let browser;

before(async () => {
  const weeks = [];
  for (let w = 1; w <= kWeeks; ++w) {
    const folder = path.join(scratch, "week" + w);
    fs.mkdirSync(folder);
    execFileSync(fixture, ["--largest", folder]);
    weeks.push(folder);
  }
  fs.mkdirSync(path.join(scratch, "hostile"));
  execFileSync(fixture, [path.join(scratch, "hostile")]);
  execFileSync(poolCommand, ["export", "--dir", path.join(scratch, "hostile"), "--out",
                             path.dirname(hostilePage)]);
  fs.mkdirSync(path.join(scratch, "awaiting"));
  execFileSync(fixture, ["--finished", path.join(scratch, "awaiting")]);
  execFileSync(poolCommand, ["export", "--dir", path.join(scratch, "awaiting"), "--out",
                             path.dirname(awaitingPage)]);
  const sample = path.join(path.dirname(new URL(import.meta.url).pathname), "..", "..", "sample", "csv");
  const needs = path.join(scratch, "needs");
  execFileSync(poolCommand, ["create", "--dir", needs, "--name", "OFFICE",
                             path.join(sample, "teams.csv"), path.join(sample, "picks.csv")]);
  fs.rmSync(path.join(needs, "TRANSFER"));
  for (let game = 1; game <= 9; ++game) {
    execFileSync(poolCommand, ["enter", "--dir", needs, String(game), String(2 * game - 1 + (game % 2))]);
  }
  execFileSync(poolCommand, ["export", "--dir", needs, "--out", path.dirname(needsPage)]);
  const out = path.join(scratch, "out");
  execFileSync(poolCommand, ["export", "--dir", weeks[0], "--out", out]);
  execFileSync(poolCommand, ["season", "--drop", "1", "--out", out, ...weeks]);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

async function open(file, viewport) {
  const page = await openFile(browser, file, viewport);
  if (process.env.SCREENSHOTS) {
    const name = path.basename(file, ".html") + "-" + viewport.width + ".png";
    await page.screenshot({ path: path.join(process.env.SCREENSHOTS, name), fullPage: true });
  }
  return page;
}

// Whether the box lies wholly across the viewport's width.
function inView(box, viewport) {
  return box.left >= -0.5 && box.right <= viewport.width + 0.5 && box.width > 0;
}

function assertInView(found, viewport, what) {
  assert.ok(found.length > 0, what + ": nothing found");
  for (const box of found) {
    assert.ok(inView(box, viewport), `${what} "${box.text}" at ${box.left}..${box.right}`);
  }
}

// Scrolls the table's frame (its nth on the page) sideways to x, and waits for the layout.
async function scrollTable(page, nth, x) {
  await page.evaluate(
    async (nth, x) => {
      document.querySelectorAll(".frame .scroll")[nth].scrollLeft = x;
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    },
    nth,
    x,
  );
}

// What the table's frame shows: its width and its content's, and whether its shade at the right
// (the sign that more is to come) is showing.
async function frameState(page, nth) {
  return page.evaluate((nth) => {
    const frame = document.querySelectorAll(".frame")[nth];
    const scroll = frame.querySelector(".scroll");
    return {
      clientWidth: scroll.clientWidth,
      scrollWidth: scroll.scrollWidth,
      shade: Number(getComputedStyle(frame, "::after").opacity),
    };
  }, nth);
}

// The cells of the first rows of a table, by column header.
async function cellsUnder(page, table, headers, rows = 3) {
  const found = {};
  for (const header of headers) {
    found[header] = await page.evaluate(
      (table, header, rows) => {
        const heads = [...document.querySelectorAll(`${table} thead th`)];
        const column = heads.findIndex((th) => th.textContent.trim() === header);
        if (column < 0) return [];
        const cells = [heads[column]];
        for (const row of [...document.querySelectorAll(`${table} tbody tr`)].slice(0, rows)) {
          cells.push(row.children[column]);
        }
        return cells.map((cell) => {
          const box = cell.getBoundingClientRect();
          return { text: cell.textContent.trim(), left: box.left, right: box.right, width: box.width };
        });
      },
      table,
      header,
      rows,
    );
  }
  return found;
}

// The held columns of a table scrolled sideways: the name stands beside the place, not over it,
// and the place's text is whole.
async function assertPlaceBesideName(page, table) {
  const rows = await page.evaluate((table) => {
    const box = (cell) => {
      const b = cell.getBoundingClientRect();
      return { left: b.left, right: b.right, cut: cell.scrollWidth > cell.clientWidth };
    };
    return [...document.querySelectorAll(`${table} tr`)].slice(0, 4).map((row) => ({
      place: box(row.querySelector(".place")),
      name: box(row.querySelector(".name")),
      text: row.querySelector(".place").textContent,
    }));
  }, table);
  for (const row of rows) {
    assert.ok(row.name.left >= row.place.right - 0.5,
              `the name at ${row.name.left} covers place "${row.text}" (to ${row.place.right})`);
    assert.equal(row.place.cut, false, `place "${row.text}" cut`);
  }
}

// No two labels of the chart's axis overlap, each is at least 10 px tall, and every text of every
// chart lies inside its chart.
async function assertChartsReadable(page) {
  const charts = await page.$$eval("figure svg", (svgs) =>
    svgs.map((svg) => {
      const frame = svg.getBoundingClientRect();
      return {
        frame: { left: frame.left, right: frame.right },
        texts: [...svg.querySelectorAll("text")].map((text) => {
          const box = text.getBoundingClientRect();
          return {
            text: text.textContent,
            step: text.classList.contains("step"),
            left: box.left,
            right: box.right,
            height: box.height,
          };
        }),
      };
    }),
  );
  assert.ok(charts.length > 0, "no chart");
  for (const chart of charts) {
    const steps = chart.texts.filter((text) => text.step).sort((a, b) => a.left - b.left);
    for (let i = 1; i < steps.length; ++i) {
      assert.ok(steps[i].left >= steps[i - 1].right + 2, `labels ${steps[i - 1].text} and ${steps[i].text} touch`);
    }
    for (const text of chart.texts) {
      assert.ok(text.height >= 10, `"${text.text}" is ${text.height} px tall`);
      assert.ok(
        text.left >= chart.frame.left - 0.5 && text.right <= chart.frame.right + 0.5,
        `"${text.text}" reaches out of its chart (${text.left}..${text.right})`,
      );
    }
  }
}

describe("the week's page", () => {
  test("names that look like markup stay text, and nothing is fetched or run", async () => {
    const page = await open(hostilePage, DESKTOP);
    assert.equal(await page.title(), "HOSTILE <b>POOL</b> & CO");
    assert.equal(await page.$$eval("script, img, b", (found) => found.length), 0);
    const names = await page.$$eval("table.standings td.name", (cells) => cells.map((cell) => cell.textContent));
    assert.ok(names.includes("<img src=x onerror=alert(1)>"), names.join(" | "));
    assert.deepEqual(page.problems, []);
  });

  test("on a phone, the standings that matter are in view and the rest scrolls inside the table", async () => {
    const page = await open(weekPage, PHONE);
    assert.equal(await pageScrollsSideways(page), false, "the page itself scrolls sideways");
    const cells = await cellsUnder(page, "table.standings", [
      "Place", "Name", "Points", "Behind", "Chance to finish first", "Points lost", "Best possible",
    ]);
    for (const header of ["Place", "Name", "Points", "Behind", "Chance to finish first"]) {
      assertInView(cells[header], PHONE, header);
    }
    for (const header of ["Points lost", "Best possible"]) {
      assert.ok(cells[header].every((cell) => cell.left >= PHONE.width), header + " not to the right");
    }
    const frame = await frameState(page, 0);
    assert.ok(frame.scrollWidth > frame.clientWidth, "the standings do not scroll");
    assert.equal(frame.shade, 1, "no sign of more to the right");

    await scrollTable(page, 0, frame.scrollWidth);
    const scrolled = await cellsUnder(page, "table.standings", ["Place", "Name", "Best possible"]);
    assertInView(scrolled["Name"], PHONE, "name, scrolled");
    assertInView(scrolled["Place"], PHONE, "place, scrolled");
    assertInView(scrolled["Best possible"], PHONE, "best possible, scrolled");
    await assertPlaceBesideName(page, "table.standings");
    assert.equal((await frameState(page, 0)).shade, 0, "the sign stays at the end");
    assert.deepEqual(page.problems, []);
  });

  test("on a phone, a week played out that waits for the tiebreaker keeps its chances in view", async () => {
    const page = await open(awaitingPage, PHONE);
    const cells = await cellsUnder(page, "table.standings", ["Place", "Name", "Points", "Behind", "Chance to finish first"], 5);
    for (const [header, found] of Object.entries(cells)) assertInView(found, PHONE, header);
    assert.equal(cells["Chance to finish first"][1].text, "tiebreaker to come");
  });

  test("on a phone, a participant's needs to win take one or two lines, five of them too", async () => {
    const page = await open(needsPage, PHONE);
    const cells = await page.$$eval("table.standings td.needs", (found) => found.map((cell) => {
      const style = getComputedStyle(cell);
      const inner = cell.getBoundingClientRect().height - parseFloat(style.paddingTop) -
                    parseFloat(style.paddingBottom);
      return { text: cell.textContent, needs: (cell.textContent.match(/ in game /g) || []).length,
               lines: Math.round(inner / parseFloat(style.lineHeight)) };
    }));
    assert.ok(cells.some((cell) => cell.needs >= 5), "no participant needs five results");
    for (const cell of cells) assert.ok(cell.lines <= 2, `${cell.lines} lines: ${cell.text}`);
    assert.equal(await pageScrollsSideways(page), false, "the page itself scrolls sideways");
  });

  test("on a phone, the pick grid scrolls inside itself with the names whole and in view", async () => {
    const page = await open(weekPage, PHONE);
    const names = async () =>
      page.$$eval("table.grid tbody td.name > span", (spans) =>
        spans.map((span) => {
          const box = span.getBoundingClientRect();
          return { text: span.textContent, left: box.left, right: box.right, width: box.width,
                   cut: span.scrollWidth > span.clientWidth + 0.5 || span.scrollHeight > span.clientHeight + 0.5 };
        }),
      );
    const before = await names();
    assert.equal(before.length, 90);
    assertInView(before, PHONE, "grid name");
    assert.deepEqual(before.filter((name) => name.cut).map((name) => name.text), [], "names cut");
    const frame = await frameState(page, 1);
    assert.ok(frame.scrollWidth > frame.clientWidth, "the grid does not scroll");
    await scrollTable(page, 1, frame.scrollWidth);
    assertInView(await names(), PHONE, "grid name, scrolled");
    assertInView(await boxes(page, "table.grid th.last"), PHONE, "the last game, scrolled");
  });

  test("on a desktop, the 18-game grid is whole", async () => {
    const page = await open(weekPage, DESKTOP);
    assert.equal(await pageScrollsSideways(page), false);
    const frame = await frameState(page, 1);
    assert.ok(frame.scrollWidth <= frame.clientWidth, `the grid is ${frame.scrollWidth} px in ${frame.clientWidth}`);
    assert.equal(frame.shade, 0, "a sign of more where there is none");
    const games = await boxes(page, "table.grid thead th[data-game]");
    assert.equal(games.length, 18);
    assertInView(games, DESKTOP, "game");
  });

  for (const viewport of [PHONE, DESKTOP]) {
    test(`chart labels are readable at ${viewport.width} px`, async () => {
      await assertChartsReadable(await open(weekPage, viewport));
    });
  }
});

describe("the season's page", () => {
  test(`on a phone, name, total and weeks won of ${kWeeks} weeks are in view, with a sign of more`, async () => {
    const page = await open(seasonPage, PHONE);
    assert.equal(await pageScrollsSideways(page), false, "the page itself scrolls sideways");
    const cells = await cellsUnder(page, "table.season", ["Place", "Name", "Total", "Weeks won", "Week 18 (in play)"]);
    for (const header of ["Place", "Name", "Total", "Weeks won"]) assertInView(cells[header], PHONE, header);
    const frame = await frameState(page, 0);
    assert.ok(frame.scrollWidth > frame.clientWidth, "the season does not scroll");
    assert.equal(frame.shade, 1, "no sign of more to the right");
    await scrollTable(page, 0, frame.scrollWidth);
    const scrolled = await cellsUnder(page, "table.season", ["Name", "Week 18 (in play)"]);
    assertInView(scrolled["Name"], PHONE, "name, scrolled");
    assertInView(scrolled["Week 18 (in play)"], PHONE, "the last week, scrolled");
    await assertPlaceBesideName(page, "table.season");
    assert.equal((await frameState(page, 0)).shade, 0);
  });

  for (const viewport of [PHONE, DESKTOP]) {
    test(`chart labels are readable at ${viewport.width} px`, async () => {
      await assertChartsReadable(await open(seasonPage, viewport));
    });
  }
});
