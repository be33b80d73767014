// The boards that travel, on the page in headless Chromium and Firefox: a board's link opened, its
// record kept in the page's store over a reload; today's board on a fixed date, the same board the
// terminal deals (the table of dates that the unit suites of both builds check), its par and its
// result line with the copy button; the record's statistics after two days' solves; a past day's
// board from the address and from the line's links to the past seven days; the designer's board
// offered as a link that opens it again; damaged codes and dates refused; the line under the touch
// layout on a phone, a finger's size.
//
// usage: node travel.mjs PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]
// QUENDAR_BROWSERS=chromium,firefox (the default) chooses the browsers.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { STEP_MS, field, inFreshBrowser, kind, open as openPage, rows, run, shot, started, test, waitFor } from "./harness.mjs";

const CROSS = "IqG5N7m5hgNAKnAMg";  // the terminal's --code of Cross (A, 0, A with two colours)
const TRIP = "Aio5NLgEAC4xvA";      // and of Trip (A, B with one colour), which the page's designer makes
const TABLE = join(dirname(fileURLToPath(import.meta.url)), "../board/daily_boards.txt");

// The day's board of the table for a date and colour count: its press list and par.
function dealt(date, colours) {
  for (const line of readFileSync(TABLE, "latin1").split("\n")) {
    const [day, count, presses, par] = line.trim().split(/\s+/);
    if (day === date && Number(count) === colours) return { presses, par: Number(par) };
  }
  throw new Error(`no ${date} with ${colours} colours in ${TABLE}`);
}

// A page of the game at url; with noon of a date (UTC), or the time given with it, as the clock's
// time when one is given, the clock running on from there (the store tells a file's new bytes from
// its old by their times).
function open(browser, url, date = null, viewport = { width: 1280, height: 800 }) {
  return openPage(browser, url, viewport, date && (async (page) => {
    await page.emulateTimezone("UTC");
    await page.evaluateOnNewDocument((at) => {
      const real = Date.now;
      const shift = at - real();
      Date.now = () => real() + shift;
    }, Date.parse(date.includes("T") ? date : date + "T12:00:00Z"));
  }));
}

const panelText = (page, id) => page.$eval(`#${id}`, (element) => (element.hidden ? null : element.textContent));
async function waitPanel(page, id, want) {
  try {
    await page.waitForFunction((i, w) => {
      const element = document.getElementById(i);
      return !element.hidden && element.textContent.includes(w);
    }, { timeout: STEP_MS }, id, want);
  } catch {
    throw new Error(`#${id} never showed "${want}": ${await panelText(page, id)}`);
  }
}
// A file of the game's folder in the page's store, as bytes in a string.
const stored = (page, name) => page.evaluate((n) => {
  try { return String.fromCharCode(...FS.readFile("/quendar/" + n)); } catch { return null; }
}, name);
// Types each label of a press list's cell codes ('[' to 'd' are the digits 0 to 9).
async function pressList(page, presses) {
  for (const code of presses) {
    const n = code.charCodeAt(0) - 64;
    await page.keyboard.press(n <= 26 ? code.toLowerCase() : String(n - 27));
  }
}

// ---- The tests ----

test("link_opened_and_record_kept_after_reload", (url) => inFreshBrowser(async (browser) => {
  const link = url + "#board=" + CROSS;
  let page = await open(browser, link);
  await waitFor(page, "Best Score: 100");
  assert.equal((await rows(page))[0].slice(19, 24), "Cross");  // no title screen came first
  await page.waitForFunction((l) => window.quendar.link() === l, { timeout: STEP_MS }, link);
  await waitPanel(page, "travel-board", "Par 3");
  assert.equal(await page.evaluate(() => window.quendar.result()), null);
  // The line under the screen, clear of it and within the window.
  const placed = await page.evaluate(() => {
    const line = document.getElementById("travel").getBoundingClientRect();
    const screen = document.getElementById("screen").getBoundingClientRect();
    return { top: line.top, bottom: line.bottom, screenBottom: screen.bottom, window: window.innerHeight };
  });
  assert.ok(placed.top >= placed.screenBottom - 0.5 && placed.bottom <= placed.window + 0.5, JSON.stringify(placed));
  await shot(page, "travel-01-link-opened");
  await page.keyboard.type("a00");
  await waitFor(page, "Please Enter your name, oh brave one:");
  await page.keyboard.type("Ann");
  await page.keyboard.press("Enter");
  await waitFor(page, "Press ENTER to continue");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.waitForFunction(() => window.quendar.link() === null, { timeout: STEP_MS });
  assert.equal(await stored(page, "Cross.brd"), "Cross\r\n12A[A 3    Ann                 ");

  await page.reload();
  await started(page);
  await waitFor(page, "Best Score: 3");
  await waitFor(page, "Champion: Ann");
  await shot(page, "travel-02-record-after-reload");
}));

test("day_board_matches_the_terminals", (url) => inFreshBrowser(async (browser) => {
  const today = dealt("2026-12-25", 1);
  let page = await open(browser, url + "#daily", "2026-12-25");
  await waitFor(page, "Board of the day 2026-12-25");
  assert.equal(await stored(page, "d261225.brd"), "Board of the day 2026-12-25\r\n11" + today.presses + " 100\r\n\r\n");
  await waitPanel(page, "travel-board", `Par ${today.par}`);
  assert.equal(await page.evaluate(() => window.quendar.result()), null);
  await pressList(page, today.presses);
  await waitFor(page, "Please Enter your name, oh brave one:");
  const line = `DELUXE QUENDAR 2026-12-25, 1 colour: ${today.presses.length} presses, par ${today.par}`;
  await page.waitForFunction((l) => window.quendar.result() === l, { timeout: STEP_MS }, line);
  await waitPanel(page, "travel-result", line);
  await page.keyboard.type("Me");
  await page.keyboard.press("Enter");
  await shot(page, "travel-03-daily-solved");
  // The copy button puts the line on the clipboard.
  if (kind === "chromium") {  // Firefox's are granted by a test preference (browsers.mjs)
    await browser.defaultBrowserContext().overridePermissions(url, ["clipboard-read", "clipboard-write",
                                                                    "clipboard-sanitized-write"]);
  }
  await page.click("#travel-copy-result");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), line);
  await page.close();

  // The next day, with two colours set: another board, the table's again.
  const next = dealt("2026-12-26", 2);
  page = await open(browser, url, "2026-12-26");
  await waitFor(page, "Press ENTER to continue");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.keyboard.press("8");
  await waitFor(page, "Colours (difficulty): 1");
  await page.keyboard.press(" ");
  await waitFor(page, "Colours (difficulty): 2");
  for (let i = 0; i < 6; ++i) await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.close();
  page = await open(browser, url + "#daily", "2026-12-26");
  await waitFor(page, "Board of the day 2026-12-26");
  assert.equal(await stored(page, "d261226.brd"), "Board of the day 2026-12-26\r\n12" + next.presses + " 100\r\n\r\n");
  await waitPanel(page, "travel-board", `Par ${next.par}`);
  assert.notEqual(next.presses, today.presses);
}));

// Solves the day's board on view with its press list from the table, after presses over par (each
// light pressed twice, which leaves a one-colour board as it was); its name entered where it is a
// record.
async function solveDay(page, date, over = "", record = true) {
  const day = dealt(date, 1);
  await waitFor(page, "Board of the day " + date);
  await pressList(page, over.toUpperCase().split("").flatMap((code) => [code, code]).join("") + day.presses);
  await waitFor(page, record ? "Please Enter your name, oh brave one:" : "Press ENTER to continue");
  const line = `DELUXE QUENDAR ${date}, 1 colour: ${day.presses.length + 2 * over.length} presses, par ${day.par}`;
  await page.waitForFunction((l) => window.quendar.result() === l, { timeout: STEP_MS }, line);
  if (!record) return;
  await page.keyboard.type("Me");
  await page.keyboard.press("Enter");
  await waitFor(page, "Press ENTER to continue");
}
const statsShown = (page) => page.evaluate(() => window.quendar.stats());
async function waitStats(page, first) {
  try {
    await page.waitForFunction((f) => window.quendar.stats() !== null && window.quendar.stats().lines[0] === f,
                               { timeout: STEP_MS }, first);
  } catch {
    throw new Error(`the statistics never read "${first}": ${JSON.stringify(await statsShown(page))}`);
  }
}

// Two days' boards solved on their days, the first two presses over par: the record the game keeps
// in the page's store counts both, under the result line, with the time to the next local midnight.
test("statistics_after_two_days_solves", (url) => inFreshBrowser(async (browser) => {
  let page = await open(browser, url + "#daily", "2026-12-24");
  assert.equal(await statsShown(page), null);  // nothing before the day's board is solved
  await solveDay(page, "2026-12-24", "a");
  await waitStats(page, "Played 1, solved 1, at par 0. Streak 1, longest 1.");
  assert.deepEqual(await statsShown(page), {
    lines: ["Played 1, solved 1, at par 0. Streak 1, longest 1.", "Presses over par: at par 0, +1 0, +2 1, +3 or more 0."],
    next: "Next board in 12 h 0 min" });
  await page.close();

  page = await open(browser, url + "#daily", "2026-12-25");
  await solveDay(page, "2026-12-25");
  await waitStats(page, "Played 2, solved 2, at par 1. Streak 2, longest 2.");
  assert.deepEqual((await statsShown(page)).lines.slice(1), ["Presses over par: at par 1, +1 0, +2 1, +3 or more 0."]);
  // What the line shows is what the interface gives, under the result line.
  const shown = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    return { text: document.getElementById("travel-stats").innerText.split("\n"),
             resultBottom: box("travel-result").bottom, statsTop: box("travel-stats").top };
  });
  assert.deepEqual(shown.text, ["Played 2, solved 2, at par 1. Streak 2, longest 2.",
                                "Presses over par: at par 1, +1 0, +2 1, +3 or more 0.", "Next board in 12 h 0 min"]);
  assert.ok(shown.statsTop >= shown.resultBottom - 0.5, JSON.stringify(shown));
  await shot(page, "travel-09-statistics");
  await page.close();

  // 35 minutes before midnight, today's board solved again: the day counted once; the time counts
  // down (to the minute begun) as the page stays open.
  page = await open(browser, url + "#daily", "2026-12-25T23:25:00Z");
  await solveDay(page, "2026-12-25", "", false);
  await waitStats(page, "Played 2, solved 2, at par 1. Streak 2, longest 2.");
  assert.equal((await statsShown(page)).next, "Next board in 35 min");
  await page.evaluate(() => { window.Date.now = () => Date.parse("2026-12-25T23:59:30Z"); });
  await page.waitForFunction(() => window.quendar.stats().next === "Next board in 1 min", { timeout: STEP_MS });
}));

// A past day's board from the address: that day's board of the table, its par on the screen; solved,
// its result names its date, and it counts in the record but not in the streak. The line offers the
// seven days before today, and one opens its board.
test("past_day_from_the_address_and_the_line", (url) => inFreshBrowser(async (browser) => {
  const past = dealt("2026-12-21", 1);
  const page = await open(browser, url + "#daily=2026-12-21", "2026-12-25");
  await waitFor(page, "Board of the day 2026-12-21");
  assert.equal(await stored(page, "d261221.brd"), "Board of the day 2026-12-21\r\n11" + past.presses + " 100\r\n\r\n");
  assert.equal(await field(page, "par"), String(past.par));
  const days = ["18", "19", "20", "21", "22", "23", "24"].map((d) => url + "#daily=2026-12-" + d);
  assert.deepEqual(await page.evaluate(() => window.quendar.pastDays()), days);
  await page.click("#travel-days summary");  // folded away until asked for
  await page.evaluate(() => document.activeElement.blur());  // ENTER is the game's again, not the summary's
  assert.equal(await page.$eval("#travel-days", (line) => line.innerText.replace(/\s+/g, " ").trim()),
               "Past days Fri 18 Sat 19 Sun 20 Mon 21 Tue 22 Wed 23 Thu 24");
  await solveDay(page, "2026-12-21");
  await waitStats(page, "Played 1, solved 1, at par 1. Streak 0, longest 0.");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");

  const next = dealt("2026-12-24", 1);
  await Promise.all([page.waitForNavigation(), page.click("#travel-days a:last-child")]);
  await started(page);
  await waitFor(page, "Board of the day 2026-12-24");
  assert.equal(await stored(page, "d261224.brd"), "Board of the day 2026-12-24\r\n11" + next.presses + " 100\r\n\r\n");
  await waitPanel(page, "travel-board", `Par ${next.par}`);
  assert.equal(await statsShown(page), null);  // not solved in this run
}));

test("designed_board_offered_as_a_link_and_codes_refused", (url) => inFreshBrowser(async (browser) => {
  let page = await open(browser, url);
  await waitFor(page, "Press ENTER to continue");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.keyboard.press("3");
  await waitFor(page, "Please Enter the filename of your board:");
  await page.keyboard.type("trip");
  await page.keyboard.press("Enter");
  await waitFor(page, "Please Enter the title of your board:");
  await page.keyboard.type("Trip");
  await page.keyboard.press("Enter");
  await waitFor(page, "MOVE?");
  assert.equal(await page.evaluate(() => window.quendar.link()), null);  // nothing written yet
  await page.keyboard.type("ab.");
  await waitFor(page, "Writing to file . . . A B");
  await page.waitForFunction(() => window.quendar.link() !== null, { timeout: STEP_MS });
  const link = await page.evaluate(() => window.quendar.link());
  assert.equal(link, url + "#board=" + TRIP);  // the code the terminal gives the same board
  await waitPanel(page, "travel-board", "Par 2");
  await shot(page, "travel-04-designer-link");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");

  // A damaged code in the field is refused and the game goes on.
  await page.type("#travel-code", CROSS.slice(0, -1) + "x");
  await page.click("#travel-open button");
  await waitPanel(page, "travel-note", "the code is damaged, altered or incomplete");
  assert.ok((await rows(page)).some((row) => row.includes("MAIN MENU")));

  // The designer's link pasted in the field opens that board: the designer's own file.
  await page.$eval("#travel-code", (field) => { field.value = ""; });
  await page.type("#travel-code", link);
  await Promise.all([page.waitForNavigation(), page.click("#travel-open button")]);
  await started(page);
  await waitFor(page, "Best Score: 100");
  assert.equal((await rows(page))[0].slice(19, 23), "Trip");
  await page.waitForFunction((l) => window.quendar.link() === l, { timeout: STEP_MS }, link);
  assert.equal(await stored(page, "trip.brd"), "Trip\r\n11AB 100\r\n\r\n");
  assert.equal(await stored(page, "Trip.brd"), null);  // the title's name found that file: no second one
  await page.close();

  // An address with a damaged code: the title screen as ever, and the panel says why.
  page = await open(browser, url + "#board=" + CROSS.replace("I", "J"));
  await waitFor(page, "DELUXE QUENDAR");
  await waitPanel(page, "travel-note", "The board in this address cannot be opened");
  await shot(page, "travel-05-damaged-address");
}));

// Addresses that cannot be read, and days whose board is not dealt: the title screen as ever, the
// reason shown as for a damaged code.
test("malformed_addresses_show_why", (url) => inFreshBrowser(async (browser) => {
  const cases = [["#board=%E0%A4%A", "the code holds characters other than"], ["#board=%", "the code holds characters other than"],
                 ["#board=", "the code is empty"], ["#somewhere", "the address names no board"],
                 ["#daily=2026-12-26", "'2026-12-26' is after today: its board is not dealt yet."],
                 ["#daily=2026-02-29", "'2026-02-29' is not a date of the form YYYY-MM-DD."],
                 ["#daily=26-12-25", "'26-12-25' is not a date of the form YYYY-MM-DD."],
                 ["#daily=2026-12-25%20", "'2026-12-25 ' is not a date of the form YYYY-MM-DD."],
                 ["#daily=", "'' is not a date of the form YYYY-MM-DD."],
                 ["#daily=1999-12-31", "'1999-12-31' is before 2000-01-01, the first day with a board."]];
  for (const [end, why] of cases) {
    const page = await open(browser, url + end, "2026-12-25");
    await waitFor(page, "Press ENTER to continue");
    await waitPanel(page, "travel-note", "The board in this address cannot be opened: " + why);
    assert.equal(await page.evaluate(() => window.quendar.link()), null);
    assert.equal(await page.evaluate(() => window.quendar.result()), null);
    await page.close();
  }
}));

// Once today's board is solved, the line under the screen (the field, the board's link and par,
// the result) fits every window: no scroll sideways, nothing off the edge, nothing over another.
// Phones, then desktop windows (a browser starts again for a change between the two).
const FITTING = [
  [{ width: 320, height: 568, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
   { width: 360, height: 640, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
   { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
   { width: 568, height: 320, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
   { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
  [{ width: 600, height: 800 }, { width: 640, height: 480 }, { width: 800, height: 600 },
   { width: 900, height: 700 }, { width: 1366, height: 768 }],
];
test("every_line_fits_once_todays_board_is_solved", async (url) => {
  for (const windows of FITTING) await inFreshBrowser((browser) => linesFit(browser, url, windows));
});
async function linesFit(browser, url, windows) {
  const today = dealt("2026-12-25", 1);
  const page = await open(browser, url + "#daily", "2026-12-25", windows[0]);
  await waitFor(page, "Board of the day 2026-12-25");
  await pressList(page, today.presses);
  await waitFor(page, "Please Enter your name, oh brave one:");
  await page.keyboard.type("Me");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.quendar.result() !== null, { timeout: STEP_MS });
  await page.click("#travel-days summary");  // the past days shown too
  for (const viewport of windows) {
    await page.setViewport(viewport);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const seen = await page.evaluate(() => {
      const shown = [...document.querySelectorAll("#travel form, #travel-note, #travel-link, #travel-copy-link, #travel-par, #travel-result-text, #travel-copy-result, #travel-stats-text > span, #travel-next, #travel-days summary, #travel-days a")]
        .map((e, i) => ({ id: e.id || e.tagName + i, box: e.getBoundingClientRect() })).filter((e) => e.box.width > 0);
      const width = document.documentElement.clientWidth;
      const over = [];
      for (const a of shown) for (const b of shown) {
        if (a.id < b.id && a.box.left < b.box.right - 0.5 && b.box.left < a.box.right - 0.5 &&
            a.box.top < b.box.bottom - 0.5 && b.box.top < a.box.bottom - 0.5) over.push(`${a.id} over ${b.id}`);
      }
      const screen = document.getElementById("screen").getBoundingClientRect();
      const travel = document.getElementById("travel").getBoundingClientRect();
      return { wide: document.documentElement.scrollWidth, window: window.innerWidth, over,
               outside: shown.filter((e) => e.box.left < -0.5 || e.box.right > width + 0.5).map((e) => e.id),
               touch: document.body.classList.contains("touch"), travelTop: travel.top, travelBottom: travel.bottom,
               screenBottom: screen.bottom, height: window.innerHeight, result: shown.some((e) => e.id === "travel-result-text"),
               stats: shown.some((e) => e.id === "travel-next"), days: shown.filter((e) => /^A\d/.test(e.id)).length };
    });
    const size = `${viewport.width}x${viewport.height}`;
    // (a phone's browser widens its window to the page, so the window's own width is not the test)
    assert.ok(seen.wide <= viewport.width && seen.window === viewport.width, `${size}: the page is ${seen.wide} px wide in ${seen.window}`);
    assert.deepEqual(seen.outside, [], `${size}: off the edge`);
    assert.deepEqual(seen.over, [], `${size}: one over another`);
    assert.ok(seen.result && seen.stats, `${size}: the result and statistics shown`);
    assert.equal(seen.days, 7, `${size}: the past seven days`);
    if (!seen.touch) {
      assert.ok(seen.travelTop >= seen.screenBottom - 0.5 && seen.travelBottom <= seen.height + 0.5, `${size}: ${JSON.stringify(seen)}`);
    }
    if ([360, 800].includes(viewport.width)) await shot(page, `travel-08-solved-${size}`, seen.touch);
  }
  await page.close();
}

test("line_under_the_touch_layout", (url) => inFreshBrowser(async (browser) => {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const link = url + "#board=" + CROSS;
  const page = await open(browser, link, null, phone);
  await waitFor(page, "Best Score: 100");
  await waitPanel(page, "travel-board", "Par 3");
  // Under the touch layout's board, every button and the field a finger's size, the text 16 px.
  const line = await page.evaluate(() => {
    const view = document.getElementById("view").getBoundingClientRect();
    const travel = document.getElementById("travel");
    const box = (element) => element.getBoundingClientRect();
    const shown = [...travel.querySelectorAll("button, input, a, #travel-par")].filter((e) => box(e).width > 0);
    return {
      touch: document.body.classList.contains("touch"), top: box(travel).top, viewBottom: view.bottom,
      right: Math.max(document.documentElement.scrollWidth, ...shown.map((e) => box(e).right)),
      controls: [...travel.querySelectorAll("button, input")].map((e) => ({ id: e.id || e.textContent, width: box(e).width, height: box(e).height })),
      fonts: shown.map((e) => parseFloat(getComputedStyle(e).fontSize)),
    };
  });
  assert.ok(line.touch, "the touch layout");
  assert.ok(line.top >= line.viewBottom - 0.5, `the line under the layout: ${line.top} < ${line.viewBottom}`);
  assert.ok(line.right <= phone.width + 0.5, `within the window's width: ${line.right}`);
  assert.equal(line.controls.length, 4);  // Open, Copy link, Copy result (hidden), the field
  for (const control of line.controls.filter((c) => c.width > 0))
    assert.ok(control.width >= 44 && control.height >= 44, `${control.id}: ${control.width} x ${control.height}`);
  assert.ok(line.fonts.every((size) => size >= 16), `text of ${line.fonts}`);
  await page.$eval("#travel", (element) => element.scrollIntoView());
  await shot(page, "travel-06-phone-board", true);

  // Tapped: the link copied, and a damaged code refused.
  if (kind === "chromium") {
    await browser.defaultBrowserContext().overridePermissions(url, ["clipboard-read", "clipboard-write",
                                                                    "clipboard-sanitized-write"]);
  }
  await page.tap("#travel-copy-link");
  await page.waitForFunction(() => document.getElementById("travel-copy-link").textContent === "Copied", { timeout: STEP_MS });
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
  await page.tap("#travel-code");
  await page.keyboard.type("nothing-of-the-kind");
  await page.tap("#travel-open button");
  await waitPanel(page, "travel-note", "cannot be opened");
  assert.ok((await rows(page)).some((row) => row.includes("Cross")), "the board plays on");

  // A touch screen large enough for the canvas: the line under the touch buttons, a finger's size.
  await page.setViewport({ width: 2000, height: 1300, hasTouch: true, isMobile: true });
  await page.waitForFunction(() => !document.body.classList.contains("touch"), { timeout: STEP_MS });
  const under = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    return { keysBottom: box("touch-keys").bottom, top: box("travel").top, bottom: box("travel").bottom,
             window: window.innerHeight,
             controls: [...document.querySelectorAll("#travel button, #travel input")].map((e) => e.getBoundingClientRect())
               .filter((r) => r.width > 0).map((r) => Math.min(r.width, r.height)) };
  });
  assert.ok(under.top >= under.keysBottom - 0.5 && under.bottom <= under.window + 0.5, JSON.stringify(under));
  assert.ok(under.controls.every((side) => side >= 44), `controls of ${under.controls}`);
  await shot(page, "travel-07-touch-screen-canvas");
}));

// ---- The run ----
await run();
