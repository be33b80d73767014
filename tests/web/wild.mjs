// The page where players' browsers really are, in headless Chromium and Firefox: a finger that
// scrolls is not a tap, a store that is blocked, missing, full or refuses a write never stops the
// game and never loses a save unsaid, the farewell restarts by a tap, the game's keys come back from
// the code field, the second tab says why it waits, a touch screen's targets are a finger's size,
// and the touch layout reads like the screen and starts each screen at its top.
//
// usage: node wild.mjs PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]
// QUENDAR_BROWSERS=chromium,firefox (the default) chooses the browsers.
import assert from "node:assert/strict";

import { STEP_MS, field, inFreshBrowser, kind, open, rows, run, shot, started, tap, targetFor, test, toMenu,
         waitFor } from "./harness.mjs";

const SMALL_PHONE = { width: 320, height: 568, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const NOTHING_KEPT = "This browser keeps nothing for this page: games are not saved";
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const lights = (page) => page.evaluate(() => JSON.stringify(window.quendar.parts()?.lights));

// A finger laid on the target of keys and drawn upwards, as a scroll begins.
async function dragFrom(page, keys) {
  const t = await targetFor(page, keys);
  const x = t.x + t.width / 2;
  const y = t.y + t.height / 2;
  const touch = await page.touchscreen.touchStart(x, y);
  for (let step = 1; step <= 8; ++step) await touch.move(x, y - 15 * step);
  await touch.end();
  await pause(300);
}

// ---- Taps, not touches ----
test("a_scroll_begun_on_a_target_presses_nothing_and_a_tap_does", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, SMALL_PHONE);
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
  await dragFrom(page, "3");  // the designer's choice
  assert.ok((await rows(page)).some((row) => row.includes("MAIN MENU")), "the menu stays");
  await tap(page, "2");
  await waitFor(page, "MOVE?");
  const before = await lights(page);
  await dragFrom(page, "M");
  assert.equal(await lights(page), before, "the scroll begun on M pressed nothing");
  await tap(page, "M");
  await page.waitForFunction((b) => JSON.stringify(window.quendar.parts().lights) !== b, { timeout: STEP_MS }, before);
}));

// ---- Every screen starts at its top ----
test("each_new_screen_starts_at_its_top", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, SMALL_PHONE);
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
  await tap(page, "2");
  await waitFor(page, "MOVE?");
  await tap(page, ".");  // the last row of the board's keys: the page scrolled to reach it
  await waitFor(page, "Press ENTER to continue");
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
  await page.waitForFunction(() => window.scrollY === 0, { timeout: STEP_MS });
}));

// ---- The farewell ----
test("the_farewell_restarts_by_a_tap_and_a_click", (url) => inFreshBrowser(async (browser) => {
  for (const [viewport, press] of [[PHONE, tap], [{ width: 1280, height: 800 }, null]]) {
    const page = await open(browser, url, viewport);
    await toMenu(page);
    await page.keyboard.press("0");
    await waitFor(page, "Thank you for playing.");
    await page.keyboard.press("Enter");
    await waitFor(page, "has ended");
    await shot(page, `farewell-${viewport.width}x${viewport.height}`);
    const restarted = page.waitForNavigation();
    if (press) {
      await press(page, "\r");
    } else {
      const t = await targetFor(page, "\r");  // the prompt's line on the canvas
      await page.mouse.click(t.x + t.width / 2, t.y + t.height / 2);
    }
    await restarted;
    await started(page);
    await waitFor(page, "Press ENTER to continue");
    assert.equal(await page.evaluate(() => window.quendar.exited()), null);
    await page.close();
  }
}));

// ---- A store that can fail ----
// What a browser that keeps nothing for the page does, set up before the page loads.
const BLOCKED = {
  // the store's open and the lock's ask both refused as they are called
  refused: () => {
    const denied = () => { throw new DOMException("The request was denied.", "SecurityError"); };
    IDBFactory.prototype.open = denied;
    if (window.LockManager) LockManager.prototype.request = denied;
  },
  // the store's open answered with an error, the lock's ask rejected
  failing: () => {
    IDBFactory.prototype.open = function () {
      const request = { error: new DOMException("The request was denied.", "SecurityError") };
      setTimeout(() => request.onerror && request.onerror({ preventDefault() {}, target: request }), 0);
      return request;
    };
    if (window.LockManager) {
      LockManager.prototype.request = () => Promise.reject(new DOMException("request() is not allowed in this context", "SecurityError"));
    }
  },
  // no IndexedDB at all
  missing: () => { Object.defineProperty(window, "indexedDB", { value: undefined }); },
};

// The page starts and plays, says once that nothing is kept, and a setting changed holds for the visit.
async function playsKeepingNothing(page) {
  await page.waitForFunction((t) => document.getElementById("kept")?.textContent === t, { timeout: STEP_MS }, NOTHING_KEPT);
  assert.equal(await page.$eval("#kept", (line) => line.getAttribute("role")), "status");
  assert.equal(await page.evaluate(() => document.querySelectorAll("#kept").length), 1);
  await toMenu(page);
  await page.keyboard.press("8");
  await waitFor(page, "Colours (difficulty): 1");
  await page.keyboard.press(" ");
  for (let i = 0; i < 6; ++i) await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.keyboard.press("8");
  await waitFor(page, "Colours (difficulty): 2");
}

test("a_browser_that_keeps_nothing_starts_and_plays_and_says_so", (url) => inFreshBrowser(async (browser) => {
  for (const [name, setUp] of Object.entries(BLOCKED)) {
    const page = await open(browser, url, { width: 1280, height: 800 }, (p) => p.evaluateOnNewDocument(setUp));
    await playsKeepingNothing(page);
    if (name === "refused") await shot(page, "nothing-kept");
    await page.close();
  }
}));

test("firefox_blocking_site_data_starts_and_plays", (url) => inFreshBrowser(async (browser) => {
  await playsKeepingNothing(await open(browser, url));
}, { "network.cookie.cookieBehavior": 2 }), ["firefox"]);

// The settings' colour count stepped once (from 3 it goes round to 1) and the screen left; whether
// the game said that the save failed (its prompt then ENTERed away).
async function stepColours(page, from, to) {
  await page.keyboard.press("8");
  await waitFor(page, `Colours (difficulty): ${from}`);
  await page.keyboard.press(" ");
  await waitFor(page, `Colours (difficulty): ${to}`);
  // ENTER on each setting (one more for each colour) until the screen is left.
  const left = () => page.evaluate(() => window.quendar.rows().some((row) => row.includes("MAIN MENU") || row.includes("could not be saved")));
  for (let i = 0; i < 12 && !(await left()); ++i) {
    const before = (await rows(page)).join("\n");
    await page.keyboard.press("Enter");
    await page.waitForFunction((b) => window.quendar.rows().join("\n") !== b, { timeout: STEP_MS }, before);
  }
  assert.ok(await left(), "the settings were left");
  const told = (await rows(page)).some((row) => row.includes("The settings could not be saved to quendar.cfg"));
  if (told) {
    await page.keyboard.press("Enter");
    await waitFor(page, "MAIN MENU");
  }
  return told;
}

// A store that refuses the next write: its put throws, or the write's transaction is aborted.
const REFUSING = () => {
  window.refusedWrites = 0;
  window.refusal = "throw";
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.refusedWrites > 0) {
      --window.refusedWrites;
      if (window.refusal === "throw") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    }
    return put.apply(this, args);
  };
};

test("a_failed_save_is_told_and_the_next_one_kept", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, { width: 1280, height: 800 }, (p) => p.evaluateOnNewDocument(REFUSING));
  await toMenu(page);
  for (const [refusal, from, to] of [["throw", 1, 2], ["abort", 3, 1]]) {
    await page.evaluate((r) => { window.refusal = r; window.refusedWrites = 1; }, refusal);
    assert.equal(await stepColours(page, from, to), true, `the refused save (${refusal}) is told`);
    if (refusal === "throw") await shot(page, "save-refused");
    assert.equal(await stepColours(page, to, to + 1), false, "the next save is kept");
  }
  await page.reload();
  await started(page);
  await toMenu(page);
  await page.keyboard.press("8");
  await waitFor(page, "Colours (difficulty): 2", "the last save's colours after a reload");
}));

test("a_full_store_starts_and_plays", (url) => inFreshBrowser(async (browser) => {
  const quota = async (page) => {
    if (kind !== "chromium") return;
    const session = await page.createCDPSession();
    await session.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize: 2048 });
  };
  const page = await open(browser, url, { width: 1280, height: 800 }, quota);
  for (let start = 0; start < 3; ++start) {
    await page.reload();
    await started(page);
  }
  await toMenu(page);
  // Chromium opens the store and refuses the save (told); Firefox will not open it at all (nothing
  // kept, and said so). Either way the game goes on with the setting.
  const told = await stepColours(page, 1, 2);
  const nothingKept = await page.evaluate(() => document.getElementById("kept")?.textContent ?? null);
  assert.ok(told || nothingKept === NOTHING_KEPT, `told ${told}, line ${nothingKept}`);
  await page.keyboard.press("8");
  await waitFor(page, "Colours (difficulty): 2");
}, { "dom.quotaManager.temporaryStorage.fixedLimit": 2 }));

// ---- Focus ----
test("the_games_keys_come_back_from_the_code_field", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await waitFor(page, "Press ENTER to continue");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "travel-code");
  await page.keyboard.type("8");
  assert.equal(await page.$eval("#travel-code", (f) => f.value), "8", "typed into the field");
  await page.keyboard.press("Escape");
  assert.notEqual(await page.evaluate(() => document.activeElement.id), "travel-code");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.keyboard.press("8");
  await waitFor(page, "Colours (difficulty)");
}));

// ---- The second tab ----
test("the_second_tabs_paste_field_says_why_it_waits", (url) => inFreshBrowser(async (browser) => {
  await open(browser, url);
  const second = await open(browser, url);
  await waitFor(second, "open in another tab");
  await second.type("#travel-code", "IqG5N7m5hgNAKnAMg");
  await second.keyboard.press("Enter");
  await second.waitForFunction(() => document.getElementById("travel-note").textContent.includes("another tab"), { timeout: STEP_MS });
}));

// ---- The reader hears every screen ----
const news = (page) => page.$eval("#news", (n) => n.textContent);
async function hears(page, words) {
  try {
    await page.waitForFunction((w) => document.getElementById("news").textContent.includes(w), { timeout: STEP_MS }, words);
  } catch {
    throw new Error(`the live region never said "${words}": ${await news(page)}`);
  }
}
test("the_live_region_says_each_screen_and_what_a_key_changed", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await hears(page, "Press ENTER to continue");
  await toMenu(page);
  await hears(page, "Please enter a choice");
  await page.keyboard.press("8");
  await hears(page, "Colours: 1");
  await page.keyboard.press(" ");
  await hears(page, "Colours: 2");
  assert.ok(!(await news(page)).includes("Colours: 1"), "a key's news replaces the last key's");
  await page.keyboard.press("Escape");
  for (let i = 0; i < 6; ++i) await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
  await page.keyboard.press("6");
  await hears(page, "How to play the game");
  const menu = () => page.evaluate(() => window.quendar.rows().some((row) => row.includes("Please enter a choice:")));
  for (let pages = 0; pages < 40 && !(await menu()); ++pages) {
    const screen = (await rows(page)).join("\n");
    await page.keyboard.press("Enter");
    await page.waitForFunction((was) => window.quendar.rows().join("\n") !== was, { timeout: STEP_MS }, screen);
  }
  await page.keyboard.press("2");
  await waitFor(page, "MOVE?");
  // A press: the lights it changed, to what, beside the fields.
  const before = await page.evaluate(() => Object.fromEntries(window.quendar.parts().lights.map((l) => [l.label, l.state])));
  await page.keyboard.press("h");
  await hears(page, "Last move: H");
  const said = await news(page);
  const after = await page.evaluate(() => Object.fromEntries(window.quendar.parts().lights.map((l) => [l.label, l.state])));
  for (const label of ["B", "G", "H", "I", "N"]) {
    assert.notEqual(after[label], before[label]);
    assert.ok(said.includes(`${label} ${after[label] === 0 ? "off" : "colour " + after[label]}`), `${label} in "${said}"`);
  }
  await page.close();
  // The page's own screen, the farewell.
  const last = await open(browser, url);
  await toMenu(last);
  await last.keyboard.press("0");
  await waitFor(last, "Thank you for playing.");
  await last.keyboard.press("Enter");
  await hears(last, "DELUXE QUENDAR has ended.");
}));

// ---- A finger's targets, and the touch layout's reading ----
// Every target in sight, its smaller side.
const smallestTarget = (page) => page.evaluate(() => Math.min(...window.quendar.targets().map((t) => Math.min(t.width, t.height)),
  ...[...document.querySelectorAll("#travel button, #travel input")].map((e) => e.getBoundingClientRect())
    .filter((r) => r.width > 0).map((r) => Math.min(r.width, r.height))));

test("a_touch_laptop_gets_a_fingers_targets", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, { width: 1366, height: 768, hasTouch: true, isMobile: false });
  await toMenu(page);
  assert.ok(await smallestTarget(page) >= 44, `targets of ${await smallestTarget(page)} px`);
  await shot(page, "touch-laptop-menu");
}), ["chromium"]);

test("the_touch_layout_reads_like_the_screen", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, PHONE);
  // The title's colours.
  const coloured = await page.$$eval("#view span", (spans) => spans.filter((s) => s.style.color !== "").length);
  assert.ok(coloured > 0, "the title's coloured text keeps its colours");
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
  await shot(page, "touch-menu-colours", true);
  // The instructions: each page's prompt within the first screenful.
  await tap(page, "6");
  await waitFor(page, "How to play the game");
  // The first page's label diagram as one block, apart from the prose beside it on the screen.
  const lines = await page.$$eval("#view p", (all) => all.map((p) => p.textContent.trim()));
  const top = lines.indexOf("A B C D E F");
  assert.deepEqual(lines.slice(top, top + 6), ["A B C D E F", "G H I J K L", "M N O P Q R", "S T U V W X", "Y Z 0 1 2 3", "4 5 6 7 8 9"],
                   lines.join("\n"));
  const menu = "Please enter a choice:";  // (an instructions page speaks of THE MAIN MENU)
  for (let shown = 0; shown < 40 && !(await rows(page)).some((row) => row.includes(menu)); ++shown) {
    const screen = (await rows(page)).join("\n");
    const inSight = await page.evaluate(() => {
      const button = [...document.querySelectorAll("#view [data-keys]")].find((b) => b.dataset.keys === "\r");
      return button && button.getBoundingClientRect().bottom <= window.innerHeight;
    });
    assert.ok(inSight, `the prompt in sight on\n${screen}`);
    if (shown === 0) await shot(page, "touch-instructions");
    await tap(page, "\r");
    await page.waitForFunction((s) => window.quendar.rows().join("\n") !== s, { timeout: STEP_MS }, screen);
  }
  // The top ten's heading whole, before the champion's box it stands beside on the screen.
  await waitFor(page, menu);
  await tap(page, "7");
  await waitFor(page, "HIGH SCORES FOR");
  const first = await page.$eval("#view p", (p) => [...p.children].map((span) => span.textContent));
  assert.deepEqual(first, ["HIGH SCORES FOR", "1-COLOUR MODE"]);
}));

await run();
