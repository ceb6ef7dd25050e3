// A participant's pick form as people use it, in Debian's chromium: chosen by touch at a phone's
// size and by the keyboard alone at a desktop's, a value given twice first (the form refuses to
// save and says which value is missing), then saved; the downloaded files go through gather and
// create, and the module's pick report of each participant shows exactly the picks made. Names
// that are markup or script run nothing. A week whose forms send their picks by mail: the draft
// kept across a reload, what is missing marked where it is, the mail the form opens gathered, and
// the save bar kept low on a phone.
// Usage: node pick_form_test.mjs SCORVANE_POOL PICK_REPORT TEAMS.csv
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { launchChromium, openFile, boxes, pageScrollsSideways, PHONE, DESKTOP } from "./chromium.mjs";

const [frontEnd, pickReport, teamsFile] = process.argv.slice(2).map((file) => path.resolve(file));
const work = fs.mkdtempSync(path.join(os.tmpdir(), "scorvane-pick-form-"));
const downloads = path.join(work, "downloads");
// Where the screenshots go, to be looked at: $SCREENSHOTS, else the scratch folder (removed).
const shots = process.env.SCREENSHOTS ? path.resolve(process.env.SCREENSHOTS) : work;
const hostileTitle = "</script><script>alert('title')</script> \u2028 \u2029 <!--";
const hostileName = "<svg onload=alert(1)>";
const games = 14;

let browser;
let downloadSession;
const finished = new Map(); // download guid -> file name, once complete
const waiting = new Map();

function run(...args) {
  const result = spawnSync(frontEnd, args, { cwd: work, encoding: "utf8" });
  return { status: result.status, out: result.stdout, err: result.stderr };
}

// The next download that completes, as a file in the downloads folder.
function nextDownload() {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no download completed")), 20000);
    waiting.set("next", (file) => {
      clearTimeout(timer);
      resolve(file);
    });
  });
}

// The forms of a second week, sent back by mail to the operator.
const mailed = path.join(work, "mailed");
const operator = "pool@example.org";

// The form of a participant, as send.csv names it for the mail merge.
function formOf(folder, participant) {
  const rows = fs.readFileSync(path.join(folder, "send.csv"), "utf8").split("\r\n").slice(1);
  const row = rows.find((line) => line.startsWith(participant + ","));
  assert.ok(row, `${participant} is not in ${folder}/send.csv`);
  return path.join(folder, row.split(",")[2]);
}

// The save bar, where the layout put it; on a phone it leaves the screen to the games.
async function saveBar(page) {
  const [bar] = await boxes(page, ".actions");
  return bar;
}

before(async () => {
  fs.mkdirSync(downloads);
  fs.writeFileSync(path.join(work, "mailed-people.csv"),
    "Participant,Address\r\nIsabel Núñez,isabel@example.org\r\nKim Sørensen,kim@example.org\r\n");
  const mailedForms = run("picks", "form", "--teams", teamsFile, "--participants", "mailed-people.csv",
    "--out", "mailed", "--title", "OFFICE POOL, WEEK 3", "--tiebreaker", "--reply-to", operator);
  assert.equal(mailedForms.status, 0, mailedForms.err);
  fs.writeFileSync(
    path.join(work, "people.csv"),
    `Participant,Address\r\nAnn Tremaine,ann@example.org\r\nBea Okafor,bea@example.org\r\n"${hostileName}",x@example.org\r\n`,
  );
  const made = run("picks", "form", "--teams", teamsFile, "--participants", "people.csv",
    "--out", "forms", "--title", hostileTitle, "--deadline", hostileTitle, "--tiebreaker");
  assert.equal(made.status, 0, made.err);
  browser = await launchChromium();
  downloadSession = await browser.target().createCDPSession();
  await downloadSession.send("Browser.setDownloadBehavior", {
    behavior: "allow", downloadPath: downloads, eventsEnabled: true,
  });
  const names = new Map();
  downloadSession.on("Browser.downloadWillBegin", (event) => names.set(event.guid, event.suggestedFilename));
  downloadSession.on("Browser.downloadProgress", (event) => {
    if (event.state !== "completed") return;
    finished.set(event.guid, names.get(event.guid));
    const resolve = waiting.get("next");
    waiting.delete("next");
    if (resolve) resolve(path.join(downloads, names.get(event.guid)));
  });
});

after(async () => {
  await browser?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The side picked in game g (1 to 14) by each participant, and the points they end with.
const annSide = (g) => (g % 2 ? 2 * g - 1 : 2 * g);
const beaSide = (g) => (g % 3 ? 2 * g : 2 * g - 1);

// A finger on the field, the text there deleted with the phone's keyboard, the new text typed.
async function typeOnPhone(page, selector, text) {
  await page.tap(selector);
  const length = await page.$eval(selector, (input) => input.value.length);
  for (let i = 0; i < length; i++) {
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Delete");
  }
  await page.keyboard.type(text);
}

// A finger (or the mouse) on what the participant scrolled to first, clear of the save bar.
async function tapOnPhone(page, selector) {
  await page.$eval(selector, (element) => element.scrollIntoView({ block: "center" }));
  await page.tap(selector);
}
async function clickInView(page, selector) {
  await page.$eval(selector, (element) => element.scrollIntoView({ block: "center" }));
  await page.click(selector);
}

const status = (page) => page.$eval("#status", (element) => element.textContent);
const points = (page) => page.$$eval(".points input", (inputs) => inputs.map((input) => input.value));

test("by touch at a phone's size", async () => {
  const page = await openFile(browser, formOf(path.join(work, "forms"), "Ann Tremaine"), PHONE);
  assert.equal(await pageScrollsSideways(page), false, "the form fits a phone's width");
  for (const box of await boxes(page, ".side span, .points input, .points button, .actions button")) {
    assert.ok(box.height >= 44 && box.width >= 44, `a target too small for a finger: ${JSON.stringify(box)}`);
  }
  await page.screenshot({ path: path.join(shots, "pick-form-phone.png") });

  for (let g = 1; g <= games; g++) {
    await page.tap(`#game-${g} input[value="${annSide(g)}"] + span`);
  }
  // Game 1 is given the 5 points that game 10 has: 14 is then used by none.
  await typeOnPhone(page, "#points-1", "5");
  await page.tap("#tiebreaker");
  await page.keyboard.type("41");
  await page.tap("#save");
  const refusal = await status(page);
  assert.match(refusal, /^Not saved yet\./);
  assert.match(refusal, /Used twice: 5 \(games 1 and 10\)\./);
  assert.match(refusal, /14 is not used\./);
  assert.equal(await page.$eval("#game-10 .note", (note) => note.textContent), "5 is also given to game 1.");
  await page.screenshot({ path: path.join(shots, "pick-form-phone-refused.png") });
  assert.equal(finished.size, 0, "nothing was saved");

  // Fixed by typing the missing 14 for game 10; then game 14 moves up a place with its button.
  await typeOnPhone(page, "#points-10", "14");
  await page.tap("#game-14 button.up");
  assert.deepEqual(await points(page), ["5", "13", "12", "11", "10", "9", "8", "7", "6", "14", "4", "3", "1", "2"]);
  assert.equal(await status(page), "Game 14: 2 points; game 13: 1 point.");
  const saved = nextDownload();
  await page.tap("#save");
  const file = await saved;
  assert.equal(path.basename(file), "picks-ann-tremaine.txt");
  assert.match(await status(page), /^Saved as picks-ann-tremaine\.txt\./);
  await page.$eval("#saved", (section) => section.scrollIntoView({ block: "end" }));
  await page.screenshot({ path: path.join(shots, "pick-form-phone-saved.png") });
  assert.deepEqual(page.problems, []);
});

test("by the keyboard alone at a desktop's size", async () => {
  const page = await openFile(browser, formOf(path.join(work, "forms"), "Bea Okafor"), DESKTOP);
  await page.screenshot({ path: path.join(shots, "pick-form-desktop.png") });
  const key = (name, times = 1) => (async () => { for (let i = 0; i < times; i++) await page.keyboard.press(name); })();
  for (let g = 1; g <= games; g++) {
    await key("Tab"); // into the game's two sides
    await key(beaSide(g) % 2 ? "Space" : "ArrowRight");
    await key("Tab"); // its points, selected as the focus arrives
    if (g === 2) await page.keyboard.type("1"); // as game 14 has: 13 is then unused
    if (g === 5) await key("ArrowUp", 2); // 10 to 12 points: games 3 and 4 come down one each
    await key("Tab", 2); // past its two buttons
  }
  await key("Tab");
  await page.keyboard.type("7");
  await key("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "save");
  await key("Enter");
  assert.match(await status(page), /^Not saved yet\..*Used twice: 1 \(games 2 and 14\)\. 13 is not used\./);
  await page.screenshot({ path: path.join(shots, "pick-form-desktop-refused.png") });

  await page.keyboard.down("Shift");
  await key("Tab", 4); // back past the tiebreaker and game 14's buttons to its points
  await page.keyboard.up("Shift");
  await page.keyboard.type("13");
  await key("Tab", 4);
  const saved = nextDownload();
  await key("Enter");
  const file = await saved;
  assert.equal(path.basename(file), "picks-bea-okafor.txt");

  // Copy, the next button: the same text on the clipboard, saved a moment later.
  await browser.defaultBrowserContext().overridePermissions("file://", ["clipboard-read", "clipboard-write"]);
  await key("Tab");
  await key("Enter");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Copied"));
  // The clipboard keeps the lines, not their ends.
  const withoutTime = (text) => text.replaceAll("\r\n", "\n").replace(/\nSaved: [^\n]*/, "");
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(withoutTime(copied), withoutTime(fs.readFileSync(file, "utf8")));
  assert.deepEqual(page.problems, []);
});

test("a name and a title that are markup run nothing, and only the page's own script runs", async () => {
  const page = await openFile(browser, formOf(path.join(work, "forms"), hostileName), PHONE);
  const dialogs = [];
  page.on("dialog", async (dialog) => { dialogs.push(dialog.message()); await dialog.dismiss(); });
  const seen = await page.evaluate(() => ({
    title: document.querySelector("h1").textContent,
    who: document.querySelector(".who strong").textContent,
    deadline: document.querySelector(".deadline").textContent,
    svg: document.querySelectorAll("svg").length,
    scripts: document.scripts.length,
    scripted: document.documentElement.classList.contains("scripted"),
  }));
  assert.equal(seen.title, hostileTitle);
  assert.equal(seen.who, hostileName);
  assert.equal(seen.deadline, "Send them by " + hostileTitle);
  assert.equal(seen.svg, 0);
  assert.equal(seen.scripts, 2);
  assert.ok(seen.scripted, "the form's own script ran under its policy");
  // A script put into the page afterwards is refused by the policy.
  const blocked = await page.evaluate(() => new Promise((resolve) => {
    document.addEventListener("securitypolicyviolation", (event) => resolve(event.violatedDirective));
    const script = document.createElement("script");
    script.textContent = "window.injected = true";
    document.body.appendChild(script);
  }));
  assert.match(blocked, /^script-src/);
  assert.equal(await page.evaluate(() => window.injected), undefined);
  for (let g = 1; g <= games; g++) await page.tap(`#game-${g} input[value="${2 * g}"] + span`);
  await page.tap("#tiebreaker");
  await page.keyboard.type("3");
  const saved = nextDownload();
  await page.tap("#save");
  const text = fs.readFileSync(await saved, "utf8");
  assert.match(text, /\r\nParticipant: <svg onload=alert\(1\)>\r\n/);
  // Without the clipboard's interface, Copy selects the text and copies it the older way.
  await page.evaluate(() => Object.defineProperty(navigator, "clipboard", { value: undefined }));
  await page.tap("#copy");
  assert.match(await status(page), /^(Copied\. Paste it into a mail\.|Select the text below and copy it into a mail\.)$/);
  assert.equal(await page.evaluate(() => document.activeElement.id), "saved-text");
  assert.equal(await page.evaluate(() => window.getSelection().toString() || document.activeElement.value.slice(
    document.activeElement.selectionStart, document.activeElement.selectionEnd)), await page.$eval("#saved-text", (area) => area.value));
  assert.deepEqual(dialogs, []);
  assert.deepEqual(page.problems.filter((problem) => !problem.includes("Content Security Policy")), []);
});

test("gathered and created, the module's pick report shows exactly the picks made", () => {
  const ann = path.join(downloads, "picks-ann-tremaine.txt");
  const bea = path.join(downloads, "picks-bea-okafor.txt");
  const gathered = run("picks", "gather", "--forms", "forms", "-o", "picks.csv", bea, ann);
  assert.equal(gathered.status, 0, gathered.err);
  assert.match(gathered.out, /No picks yet from 1:\n {2}<svg onload=alert\(1\)>\n/);
  fs.mkdirSync(path.join(work, "pool"));
  const created = run("create", "--dir", "pool", "--name", "WEEK", teamsFile, "picks.csv");
  assert.equal(created.status, 0, created.err);
  const teams = fs.readFileSync(teamsFile, "utf8").split(/\r?\n/).slice(1).map((row) => row.split(",")[0]);
  const expected = {
    1: [annSide, [5, 13, 12, 11, 10, 9, 8, 7, 6, 14, 4, 3, 1, 2]],
    2: [beaSide, [14, 1, 11, 10, 12, 9, 8, 7, 6, 5, 4, 3, 2, 13]],
  };
  for (const [number, [side, values]] of Object.entries(expected)) {
    const report = spawnSync(pickReport, [path.join(work, "pool"), "WEEK", number], { encoding: "latin1" });
    assert.equal(report.status, 0, report.stderr);
    const lines = report.stdout.split("\r\n").filter((line) => line.includes("to defeat"));
    const shown = lines.map((line) => [line.slice(9, 29).trim(), line.slice(44, 68).trim(), Number(line.slice(68))]);
    const picked = values.map((value, index) => {
      const team = side(index + 1);
      const opponent = team % 2 ? team + 1 : team - 1;
      return [teams[team - 1], teams[opponent - 1], value];
    });
    assert.deepEqual(shown, picked, `the picks of participant ${number}`);
  }
});

// Mail text as a mail program sends it: lines wrapped at a blank before 40 characters, then
// quoted-printable (= and every byte beyond ASCII escaped, soft breaks under 76 characters).
function wrappedQuotedPrintableMail(text) {
  const wrapped = text.split("\r\n").flatMap((line) => {
    const parts = [];
    while (line.length > 40 && line.lastIndexOf(" ", 40) > 0) {
      const cut = line.lastIndexOf(" ", 40);
      parts.push(line.slice(0, cut));
      line = line.slice(cut + 1);
    }
    return [...parts, line];
  });
  const encoded = wrapped.map((line) => {
    let out = "";
    let length = 0;
    for (const byte of Buffer.from(line, "utf8")) {
      const piece = byte === 61 || byte > 126 ? "=" + byte.toString(16).toUpperCase().padStart(2, "0") : String.fromCharCode(byte);
      if (length + piece.length > 75) {
        out += "=\r\n";
        length = 0;
      }
      out += piece;
      length += piece.length;
    }
    return out;
  });
  return "From: someone@example.org\r\nSubject: Re: picks\r\nMIME-Version: 1.0\r\n" +
    "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
    "Here are my picks=3D\r\n\r\n" + encoded.join("\r\n") + "\r\n";
}

test("gather reads a wrapped, encoded mail and refuses what is not this week's forms own", () => {
  const file = (name, text) => {
    fs.writeFileSync(path.join(work, name), text);
    return name;
  };
  const annText = fs.readFileSync(path.join(downloads, "picks-ann-tremaine.txt"), "utf8");
  const bea = path.join(downloads, "picks-bea-okafor.txt");
  const mail = file("hostile.eml", wrappedQuotedPrintableMail(
    fs.readFileSync(path.join(downloads, "picks-svg-onload-alert-1.txt"), "utf8")));
  assert.match(fs.readFileSync(path.join(work, mail), "utf8"), /onload=3Dalert/);
  const earlier = file("earlier.txt", annText.replace(/Saved: \S+/, "Saved: 2020-01-01T00:00:00.000Z")
    .replace("Game 1: 5 points", "Game 1: 9 points").replace("Game 6: 9 points", "Game 6: 5 points"));

  const gathered = run("picks", "gather", "--forms", "forms", "-o", "all.csv",
    earlier, path.join(downloads, "picks-ann-tremaine.txt"), bea, mail);
  assert.equal(gathered.status, 0, gathered.err);
  assert.match(gathered.out, /Ann Tremaine sent picks 2 times: the latest count \(saved [^)]* in \S*picks-ann-tremaine\.txt\), not the earlier \(saved 2020-01-01 00:00:00 UTC in earlier\.txt\)/);
  const rows = fs.readFileSync(path.join(work, "all.csv"), "utf8").split("\r\n");
  assert.deepEqual(rows.map((row) => row.split(",")[0]), ["Participant", "Ann Tremaine", "Bea Okafor", "<svg onload=alert(1)>", ""]);
  assert.match(rows[1], /^Ann Tremaine,1,5,/, "the later picks of Ann");

  // Last week's forms: a week made before, with the same teams and people.
  const lastWeek = run("picks", "form", "--teams", teamsFile, "--participants", "people.csv", "--out", "last-week");
  assert.equal(lastWeek.status, 0, lastWeek.err);
  const lastWeekToken = fs.readFileSync(path.join(work, "last-week/tokens.csv"), "utf8").split("\r\n")[1].split(",")[1];
  const lastWeekId = fs.readFileSync(path.join(work, "last-week/tokens.csv"), "utf8").split("\r\n")[1].split(",")[2];
  const cases = [
    ["a forged token", file("forged.txt", annText.replace(/Token: (\S+)/, (all, token) => "Token: " + token.slice(0, -1) + (token.endsWith("0") ? "1" : "0"))),
      /forged\.txt: the token is not the one of any form of this week/],
    ["last week's form", file("last-week.txt", annText.replace(/Week: \S+/, `Week: ${lastWeekId}`).replace(/Token: \S+/, `Token: ${lastWeekToken}`)),
      /last-week\.txt: the picks are from the forms of another week/],
    ["values edited by hand", file("edited.txt", annText.replace("Game 2: 13 points", "Game 2: 5 points")),
      /edited\.txt: the picks are not as the form saves them \(changed by hand\?\): 5 points are given to games 1 and 2 \(13 is not used; each of 1 to 14 is used once\)/],
    ["a file cut short", file("cut.txt", annText.slice(0, annText.indexOf("Game 7"))),
      /cut\.txt: the picks are cut short: the line "--- END SCORVANE PICKS ---" that ends them is missing/],
  ];
  fs.writeFileSync(path.join(work, "kept.csv"), "the operator's picks file\r\n");
  const huge = path.join(work, "huge.eml");
  fs.writeFileSync(huge, "");
  fs.truncateSync(huge, 16 * 1024 * 1024 + 1);
  cases.push(["a file over 16 MB", "huge.eml", /huge\.eml is larger than 16 MB/]);
  for (const [name, bad, reason] of cases) {
    const refused = run("picks", "gather", "--strict", "--forms", "forms", "-o", "kept.csv", bea, bad);
    assert.equal(refused.status, 1, name);
    assert.match(refused.err, reason, name);
    assert.match(refused.err, /1 file was refused; nothing was written/, name);
    assert.equal(fs.readFileSync(path.join(work, "kept.csv"), "utf8"), "the operator's picks file\r\n", name);
  }
});

test("the paper sheet has a page per participant with their name and the week's games", () => {
  const sheet = run("picks", "sheet", "--teams", teamsFile, "--participants", "people.csv",
    "--deadline", "Sunday 1 pm", "--tiebreaker", "-o", "sheet.pdf");
  assert.equal(sheet.status, 0, sheet.err);
  const pages = spawnSync("pdftotext", ["-layout", path.join(work, "sheet.pdf"), "-"], { encoding: "utf8" })
    .stdout.split("\f").filter((page) => page.trim() !== "");
  assert.equal(pages.length, 3);
  ["Ann Tremaine", "Bea Okafor", hostileName].forEach((name, index) => {
    assert.match(pages[index], new RegExp(`Name:\\s+${name.replace(/[()]/g, "\\$&")}`));
    assert.match(pages[index], /Hand in by Sunday 1 pm/);
    assert.match(pages[index], /14\s+Yarrow Yetis\s+Zellport Zebras/);
    assert.match(pages[index], /Tiebreaker: total points of the last game, Yarrow Yetis v Zellport Zebras/);
  });
});

test("the draft is kept across a reload in the tab's session storage, and nowhere else", async () => {
  const form = formOf(mailed, "Isabel Núñez");
  const page = await openFile(browser, form, PHONE);
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  for (let g = 1; g <= 9; g++) await tapOnPhone(page, `#game-${g} input[value="${annSide(g)}"] + span`);
  await tapOnPhone(page, "#game-14 button.up");
  await typeOnPhone(page, "#points-3", "");
  await tapOnPhone(page, "#tiebreaker");
  await page.keyboard.type("38");
  const chosen = () => page.$$eval("input[type=radio]:checked", (radios) => radios.map((radio) => radio.value));
  const before = { chosen: await chosen(), points: await points(page) };
  assert.equal(before.chosen.length, 9);

  await page.reload({ waitUntil: "load" });
  assert.deepEqual({ chosen: await chosen(), points: await points(page) }, before);
  assert.equal(await page.$eval("#tiebreaker", (input) => input.value), "38");
  assert.match(await status(page), /^Your picks so far are back, as this tab kept them\. .*Game 3 has no points/);
  // The draft is the tab's: no request carried it, and the same form in another tab starts afresh.
  assert.deepEqual(requests.filter((url) => !url.startsWith("file:")), []);
  const other = await openFile(browser, form, PHONE);
  assert.deepEqual(await other.$$eval("input[type=radio]:checked", (radios) => radios.length), 0);
  assert.deepEqual(page.problems, []);
  await other.close();
  await page.close();
});

test("what is missing is named and marked where it is missing, under a low save bar", async () => {
  const page = await openFile(browser, formOf(mailed, "Kim Sørensen"), PHONE);
  const low = async (when) => {
    const bar = await saveBar(page);
    assert.ok(bar.height <= 80, `the save bar is ${bar.height} px high ${when}`);
    assert.ok(Math.abs(bar.bottom - PHONE.height) < 1, `the save bar stands at the bottom ${when}: ${bar.bottom}`);
    for (const box of await boxes(page, ".actions button, .actions .button")) {
      assert.ok(box.height >= 44 && box.top >= bar.top, `a button too small or out of the bar ${when}: ${JSON.stringify(box)}`);
    }
    return bar;
  };
  await low("at first");
  for (let g = 1; g <= games; g++) await tapOnPhone(page, `#game-${g} input[value="${beaSide(g)}"] + span`);
  await typeOnPhone(page, "#points-4", "");
  assert.equal(await status(page), "Game 4 has no points (11 is free). The tiebreaker has no guess yet.");
  assert.equal(await page.$eval("#game-4 .note", (note) => note.textContent), "Give this game its points.");

  await page.tap("#save");
  assert.equal(await status(page), "Not saved yet. Game 4 has no points (11 is free). The tiebreaker has no guess yet.");
  const bar = await low("with a refusal");
  const marked = await page.evaluate(() => ({
    tiebreaker: document.querySelector(".tiebreaker").classList.contains("problem"),
    invalid: document.getElementById("tiebreaker").getAttribute("aria-invalid"),
    note: document.querySelector(".tiebreaker .note").textContent,
  }));
  assert.deepEqual(marked, { tiebreaker: true, invalid: "true", note: "Give your guess of the last game's total points." });
  const [game4] = await boxes(page, "#game-4");
  assert.ok(game4.top >= 0 && game4.bottom <= bar.top, "the first thing missing is scrolled into view");
  await page.screenshot({ path: path.join(shots, "pick-form-phone-missing.png") });

  // Game 4 given its points, the tiebreaker is what is left: it comes into view, marked.
  await typeOnPhone(page, "#points-4", "11");
  await page.tap("#save");
  assert.equal(await status(page), "Not saved yet. The tiebreaker has no guess yet.");
  const [tiebreaker] = await boxes(page, ".tiebreaker");
  assert.ok(tiebreaker.top >= 0 && tiebreaker.bottom <= bar.top, `the tiebreaker is in view: ${JSON.stringify(tiebreaker)}`);
  await page.screenshot({ path: path.join(shots, "pick-form-phone-tiebreaker.png") });
  await page.tap("#tiebreaker");
  await page.keyboard.type("4x");
  assert.equal(await page.$eval(".tiebreaker .note", (note) => note.textContent), "The guess is a whole number from 0 to 999.");
  await page.keyboard.press("Backspace");
  assert.equal(await page.$eval(".tiebreaker", (section) => section.classList.contains("problem")), false);
  assert.equal(await status(page), "Ready to save.");
  await low("ready");
  assert.deepEqual(page.problems, []);
  await page.close();
});

test("Send by mail opens a mail to the operator with the picks in it, which gather takes", async () => {
  const page = await openFile(browser, formOf(mailed, "Isabel Núñez"), DESKTOP);
  await page.evaluate(() => sessionStorage.clear());
  await page.reload({ waitUntil: "load" });
  const opened = [];
  page.on("request", (request) => { if (request.url().startsWith("mailto:")) opened.push(request.url()); });
  await page.click("#mail");
  assert.match(await status(page), /^Not sent yet\. Choose the winner of each game\./);
  assert.deepEqual(opened, [], "nothing opens before the picks can be saved");
  for (let g = 1; g <= games; g++) await clickInView(page, `#game-${g} input[value="${annSide(g)}"] + span`);
  await page.type("#tiebreaker", "44");
  await page.click("#mail");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Your mail program"));
  assert.equal(await status(page), `Your mail program opens a mail to ${operator} with your picks: send it.`);
  for (let i = 0; i < 50 && opened.length === 0; i++) await new Promise((resolve) => setTimeout(resolve, 100));
  assert.equal(opened.length, 1, "the browser follows the mailto: link once");
  const link = new URL(opened[0]);
  assert.equal(link.pathname, operator);
  assert.equal(link.searchParams.get("subject"), "Picks of Isabel Núñez \u2014 OFFICE POOL, WEEK 3");
  const body = link.searchParams.get("body");
  assert.match(body, /^--- BEGIN SCORVANE PICKS ---\r\n[^]*\r\nParticipant: Isabel Núñez\r\n[^]*\r\nTiebreaker: 44\r\n--- END SCORVANE PICKS ---\r\n$/);
  // A text area keeps the lines, not their ends.
  assert.equal(body.replaceAll("\r\n", "\n"), await page.$eval("#saved-text", (area) => area.value), "the text shown is the text sent");
  // Headless, no mail program takes the link: the one request that fails.
  assert.deepEqual(page.problems.filter((problem) => !problem.startsWith("request failed: mailto:")), []);

  // Saved too, the file has her name in plain letters, as the form's own name has.
  const saved = nextDownload();
  await page.click("#save");
  assert.equal(path.basename(await saved), "picks-isabel-nunez.txt");

  fs.writeFileSync(path.join(work, "isabel.eml"), wrappedQuotedPrintableMail(body));
  const gathered = run("picks", "gather", "--forms", "mailed", "-o", "mailed-picks.csv", "isabel.eml");
  assert.equal(gathered.status, 0, gathered.err);
  const rows = fs.readFileSync(path.join(work, "mailed-picks.csv"), "utf8").split("\r\n");
  assert.match(rows[1], /^Isabel Núñez,1,14,4,13,/);
  await page.close();
});

test("a form's name is the participant's in plain letters and a part no other form tells", () => {
  const names = (folder) => fs.readFileSync(path.join(work, folder, "send.csv"), "utf8").split("\r\n")
    .slice(1, -1).map((row) => row.split(",")[2]);
  const week = names("forms");
  const mailedWeek = names("mailed");
  assert.match(mailedWeek[0], /^picks-isabel-nunez-[0-9a-f]{16}\.html$/);
  assert.match(mailedWeek[1], /^picks-kim-sorensen-[0-9a-f]{16}\.html$/);
  assert.match(week[0], /^picks-ann-tremaine-[0-9a-f]{16}\.html$/);
  const random = [...week, ...mailedWeek].map((name) => name.slice(-21, -5));
  assert.equal(new Set(random).size, random.length, "each form its own random part");
  // Last week's forms (the gather test's), made from the same people, have other names.
  const lastWeek = names("last-week");
  week.forEach((name, index) => assert.notEqual(lastWeek[index], name));
  assert.deepEqual(lastWeek.map((name) => name.slice(0, -22)), week.map((name) => name.slice(0, -22)));
});
