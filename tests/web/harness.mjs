// What every page test script shares: its command line (the built page's folder, the output folder,
// the tests to run), the browser of the test running with a fresh profile of its own, a page of the
// game opened and started, the screen read and waited on, screenshots, and the runner, which runs
// each test in each browser (QUENDAR_BROWSERS) and fails a test whose page raised an error.
//
// usage of a script: node SCRIPT.mjs PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";

import { BROWSERS, launch as launchKind, pretendCoarse } from "./browsers.mjs";
import { serve } from "./server.mjs";

export const [pageDir, outDir, ...only] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error(`usage: node ${basename(process.argv[1])} PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]`);
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
export const STEP_MS = 15000;  // the longest any one screen may take to come
export { BROWSERS, serve };

export let kind = "chromium";  // the browser of the test running

// ---- The browser ----
// Scratch folders (profiles and the like), removed when the run ends.
const scratch = [];
export function scratchFolder(prefix = "quendar-profile-") {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  scratch.push(folder);
  return folder;
}
export const newProfile = () => scratchFolder();
export const launch = (profile, prefs = {}) => launchKind(kind, profile, undefined, prefs);

// Runs body(browser) in a browser with a fresh profile (and Firefox's prefs, when given), closed
// whatever happens.
export async function inFreshBrowser(body, prefs = {}) {
  const browser = await launch(newProfile(), prefs);
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

const errors = [];
// Opens the page at url, and waits for its first screen. A viewport with hasTouch is a touch screen:
// Chromium emulates one; Firefox cannot over BiDi, so its page is told that its pointer is coarse.
// before(page), when given, prepares the page before it loads (a clock, a store). The page counts
// the audio contexts it makes (window.audioContextsMade).
export async function open(browser, url, viewport = { width: 1280, height: 800 }, before = null) {
  const page = await browser.newPage();
  page.on("pageerror", (error) => errors.push(error.message));
  await page.evaluateOnNewDocument(() => {
    window.audioContextsMade = 0;
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        ++window.audioContextsMade;
      }
    };
  });
  if (before) await before(page);
  if (kind === "firefox" && viewport.hasTouch) await pretendCoarse(page);
  await page.setViewport(viewport);
  await page.goto(url);
  await started(page);
  return page;
}
// The page's test interface there (travel.js's part of it too), and its first screen drawn.
export async function started(page) {
  await page.waitForFunction(() => window.quendar !== undefined && window.quendar.link !== undefined);
  await page.evaluate(() => window.quendar.ready);
}

// ---- Reading the screen ----
export const rows = (page) => page.evaluate(() => window.quendar.rows());

export async function waitFor(page, text, what = `"${text}" on the screen`) {
  try {
    await page.waitForFunction((t) => window.quendar.rows().some((row) => row.includes(t)), { timeout: STEP_MS }, text);
  } catch {
    throw new Error(`waited in vain for ${what}; the screen:\n${(await rows(page)).join("\n")}`);
  }
}

export async function waitGone(page, text) {
  await page.waitForFunction((t) => !window.quendar.rows().some((row) => row.includes(t)), { timeout: STEP_MS }, text);
}

// The title screen's ENTER, then the main menu.
export async function toMenu(page) {
  await waitFor(page, "Press ENTER to continue");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
}

// A field's text as the game's parts have it, null when the screen has none of that name.
export const field = (page, name) => page.evaluate((n) => {
  const found = window.quendar.parts()?.fields.find((f) => f.name === n);
  return found ? found.text.trim() : null;
}, name);

// The target standing for the keys, brought into view (the touch layout scrolls), and where it is.
export async function targetFor(page, keys) {
  try {
    await page.waitForFunction((k) => window.quendar.targets().some((t) => t.keys === k), { timeout: STEP_MS }, keys);
  } catch {
    throw new Error(`no target for ${JSON.stringify(keys)}: ${JSON.stringify(await page.evaluate(() => window.quendar.targets()))}\n${(await rows(page)).join("\n")}`);
  }
  return page.evaluate(async (k) => {
    const button = [...document.querySelectorAll("#view [data-keys]")].find((b) => b.dataset.keys === k);
    if (button && document.body.classList.contains("touch")) {
      button.scrollIntoView({ block: "center" });
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    }
    return window.quendar.targets().find((t) => t.keys === k);
  }, keys);
}
export async function tap(page, keys) {
  const t = await targetFor(page, keys);
  await page.touchscreen.tap(t.x + t.width / 2, t.y + t.height / 2);
}
export async function click(page, keys) {
  const t = await targetFor(page, keys);
  await page.mouse.click(t.x + t.width / 2, t.y + t.height / 2);
}

export async function shot(page, name, fullPage = false) {
  await page.screenshot({ path: join(outDir, `${kind}-${name}.png`), fullPage });
}

// ---- The tests and the run ----
const tests = [];
// A test: body(url) given the served page's address; browsers, when given, the only ones it runs in.
export const test = (name, body, browsers = null) => tests.push({ name, body, browsers });

// Serves the page and runs every test chosen in each browser; onBrowser(kind) is told as each
// browser's turn begins. Exits with the run's status once every scratch folder is removed.
export async function run({ onBrowser = () => {}, after = () => {} } = {}) {
  const server = await serve(resolve(pageDir));
  let failed = 0;
  for (const browserKind of BROWSERS) {
    kind = browserKind;
    onBrowser(kind);
    for (const { name, body, browsers } of tests) {
      if (only.length > 0 && !only.includes(name)) continue;
      if (browsers && !browsers.includes(kind)) continue;
      const begun = Date.now();
      errors.length = 0;
      try {
        await body(server.url);
        assert.deepEqual(errors, [], "the page raised no error");
        console.log(`ok   ${kind} ${name} (${Date.now() - begun} ms)`);
      } catch (error) {
        ++failed;
        console.log(`FAIL ${kind} ${name} (${Date.now() - begun} ms)\n${error.stack || error}`);
      }
    }
  }
  await server.close();
  after();
  for (const folder of scratch) rmSync(folder, { recursive: true, force: true });
  process.exit(failed === 0 ? 0 : 1);
}
