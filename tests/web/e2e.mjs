// The page end to end in headless Chromium: the built page (build-web/web/) served on 127.0.0.1,
// each test in a browser with a fresh profile of its own, driven as a player would (keys, clicks on
// cells), and checked through the page's test interface window.quendar. Screenshots of the main
// steps, the measured figures (measurements.json) and the log go to the output folder.
//
// usage: node e2e.mjs PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import puppeteer from "puppeteer-core";

import { serve } from "./server.mjs";

const [pageDir, outDir, ...only] = process.argv.slice(2);
if (!pageDir || !outDir) {
  console.error("usage: node e2e.mjs PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]");
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const STEP_MS = 15000;  // the longest any one screen may take to come
const measurements = {};

// ---- The browser ----
const profiles = [];
function newProfile() {
  const profile = mkdtempSync(join(tmpdir(), "quendar-profile-"));
  profiles.push(profile);
  return profile;
}

async function launch(profile) {
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
}

const errors = [];
async function open(browser, url, viewport = { width: 1280, height: 800 }) {
  const page = await browser.newPage();
  page.on("pageerror", (error) => errors.push(error.message));
  // Counts the audio contexts the page makes.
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
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForFunction(() => window.quendar !== undefined);
  await page.evaluate(() => window.quendar.ready);
  return page;
}

// Runs body(browser) in a browser with a fresh profile, closed whatever happens.
async function inFreshBrowser(body) {
  const browser = await launch(newProfile());
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

// ---- Reading and playing the screen ----
const rows = (page) => page.evaluate(() => window.quendar.rows());

async function waitFor(page, text, what = `"${text}" on the screen`) {
  try {
    await page.waitForFunction((t) => window.quendar.rows().some((row) => row.includes(t)), { timeout: STEP_MS }, text);
  } catch {
    throw new Error(`waited in vain for ${what}; the screen:\n${(await rows(page)).join("\n")}`);
  }
}

async function waitGone(page, text) {
  await page.waitForFunction((t) => !window.quendar.rows().some((row) => row.includes(t)), { timeout: STEP_MS }, text);
}

// Clicks the middle of a cell, (column, row) from 1, as the page reports it.
async function clickCell(page, x, y) {
  const box = await page.evaluate((cx, cy) => window.quendar.cellRect(cx, cy), x, y);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Clicks the first cell of the first place the text shows.
async function clickText(page, text) {
  await waitFor(page, text);
  const screen = await rows(page);
  const y = screen.findIndex((row) => row.includes(text));
  await clickCell(page, screen[y].indexOf(text) + 1, y + 1);
}

// The board's lights: label -> (column, row) of its middle cell.
const LABELS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
function lightCell(label) {
  const n = LABELS.indexOf(label);
  return { x: 6 * ((n % 6) + 1) + 20, y: 2 * (Math.floor(n / 6) + 1) + 5 };
}
async function clickLight(page, label) {
  const { x, y } = lightCell(label);
  const before = await page.evaluate((cx, cy) => window.quendar.colours()[cy - 1][cx - 1], x, y);
  await clickCell(page, x, y);
  await page.waitForFunction((cx, cy, b) => window.quendar.colours()[cy - 1][cx - 1] !== b,
                             { timeout: STEP_MS }, x, y, before);
}

async function shot(page, name) {
  await page.screenshot({ path: join(outDir, `${name}.png`) });
}

// The title screen's ENTER, then the main menu.
async function toMenu(page) {
  await waitFor(page, "Press ENTER to continue");
  await page.keyboard.press("Enter");
  await waitFor(page, "MAIN MENU");
}

// On the settings screen: the colour count raised from 1 to 2 and every other setting kept, back to
// the menu. press(key) gives " " and "Enter" the way the test's player does.
async function raiseColours(page, press) {
  await waitFor(page, "Colours (difficulty): 1");
  await press(" ");
  await waitFor(page, "Colours (difficulty): 2");
  for (let i = 0; i < 6; ++i) await press("Enter");
  await waitFor(page, "MAIN MENU");
}

// How long from a key's event to the canvas showing its effect, measured inside the page: the first
// drawing on the canvas after the key, once the screen it leaves differs from the one before.
async function keyToScreen(page, key) {
  await page.evaluate(() => {
    const look = () => JSON.stringify([window.quendar.rows(), window.quendar.colours()]);
    const before = look();
    const draw = CanvasRenderingContext2D.prototype.drawImage;
    window.quendarLatency = new Promise((resolve) => {
      let start = null;
      let checking = false;
      let timeout = null;
      // Once only: a late timeout must not take away the wrapper of the next key's measurement.
      const done = (ms) => {
        clearTimeout(timeout);
        CanvasRenderingContext2D.prototype.drawImage = draw;
        resolve(ms);
      };
      document.addEventListener("keydown", () => {
        start = performance.now();
        timeout = setTimeout(() => done(null), 5000);
      }, { once: true, capture: true });
      CanvasRenderingContext2D.prototype.drawImage = function (...args) {
        draw.apply(this, args);
        if (start === null || checking || this.canvas.id !== "screen") return;
        const at = performance.now();
        checking = true;
        queueMicrotask(() => {
          checking = false;
          if (look() !== before) done(at - start);
        });
      };
    });
  });
  await page.keyboard.press(key);
  return page.evaluate(() => window.quendarLatency);
}

// ---- The tests ----
const tests = [];
const test = (name, body) => tests.push({ name, body });

test("title_to_menu", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await waitFor(page, "DELUXE QUENDAR");
  const screen = await rows(page);
  assert.equal(screen.length, 25);
  for (const row of screen) assert.equal([...row].length, 80);
  assert.equal(screen[8].slice(27, 41), "DELUXE QUENDAR");
  assert.equal(screen[24].slice(48, 77), "Press ENTER to continue . . .");
  const colours = await page.evaluate(() => window.quendar.colours());
  assert.equal(colours[8][27], 12);                  // the title in light red
  assert.equal(colours[24][54], 7 + 128);            // ENTER blinks
  assert.equal(colours[24][48], 7);
  assert.deepEqual(await page.evaluate(() => window.quendar.cursor()), { x: 78, y: 25, visible: true });
  assert.equal(await page.evaluate(() => window.quendar.exited()), null);
  // The cell grid: 80 x 25 cells of the same size, filling the canvas, in whole device pixels.
  const first = await page.evaluate(() => window.quendar.cellRect(1, 1));
  const last = await page.evaluate(() => window.quendar.cellRect(80, 25));
  assert.equal(first.width * 2, first.height);
  assert.equal(Number.isInteger(first.width), true);
  assert.equal(last.x - first.x, 79 * first.width);
  await shot(page, "01-title");

  const navigation = await page.evaluate(() => {
    const mark = performance.getEntriesByName("quendar-first-screen")[0];
    const bodies = performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"));
    return { firstScreenMs: mark.startTime,
             transferBytes: bodies.reduce((sum, entry) => sum + entry.encodedBodySize, 0),
             files: bodies.map((entry) => [entry.name.replace(/^.*\//, "") || "index.html", entry.encodedBodySize]) };
  });
  measurements.navigationToFirstScreenMs = Math.round(navigation.firstScreenMs);
  measurements.pageTransferBytes = navigation.transferBytes;
  measurements.pageFiles = navigation.files;

  // A click on the prompt is ENTER.
  await clickText(page, "Press ENTER to continue");
  await waitFor(page, "MAIN MENU");
  assert.equal((await rows(page))[3].trim(), "1 - Play a normal game of QUENDAR!");
  assert.deepEqual(await page.evaluate(() => window.quendar.cursor()), { x: 24, y: 24, visible: true });
  await shot(page, "02-menu");

  // The screen scales with the window: whole device pixels where a whole scale fits, 80 x 25
  // proportions always, never past the window.
  for (const [width, height, cell] of [[1000, 700, 8], [1920, 1080, 16], [2600, 1300, 24], [400, 300, 5]]) {
    await page.setViewport({ width, height });
    await page.waitForFunction((w) => window.quendar.cellRect(1, 1).width === w, { timeout: STEP_MS }, cell);
    const box = await page.evaluate(() => window.quendar.cellRect(1, 1));
    const end = await page.evaluate(() => window.quendar.cellRect(80, 25));
    assert.equal(box.height, 2 * box.width, `${width} x ${height}`);
    assert.ok(end.x + end.width <= width && end.y + end.height <= height, `${width} x ${height}`);
  }
  await page.setViewport({ width: 1280, height: 800 });

  // A normal game's board: the frame, the lights, the lives as omegas.
  await page.keyboard.press("1");
  await waitFor(page, "Lives:");
  const board = await rows(page);
  assert.equal(board[4][22], "\u250c");
  assert.equal(board[6].slice(24, 27), "\u2588A\u2588");
  assert.match(board[24], /Lives: \u03a9/);
  await shot(page, "03-normal-game");
}));

test("settings_survive_reload_and_restart", async (url) => {
  const profile = newProfile();
  let browser = await launch(profile);
  try {
    let page = await open(browser, url);
    await toMenu(page);
    await clickText(page, "8 - Change game settings");
    await raiseColours(page, (key) => page.keyboard.press(key));
    // In IndexedDB: the settings file, and never the rules, which come with the page.
    const stored = await page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open("/quendar");
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const keys = request.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
        keys.onerror = () => reject(keys.error);
      };
    }));
    assert.ok(stored.includes("/quendar/quendar.cfg"), `stored: ${stored}`);
    assert.ok(!stored.includes("/quendar/rules.txt"), `stored: ${stored}`);
    // Straight away: the settings file must already be in storage.
    await page.reload();
    await page.evaluate(() => window.quendar.ready);
    await toMenu(page);
    await page.keyboard.press("8");
    await waitFor(page, "Colours (difficulty): 2", "the changed setting after a reload");
    await shot(page, "04-settings-after-reload");
    await browser.close();

    browser = await launch(profile);
    page = await open(browser, url);
    await toMenu(page);
    await page.keyboard.press("8");
    await waitFor(page, "Colours (difficulty): 2", "the changed setting after the browser's restart");
  } finally {
    await browser.close();
  }
});

test("board_designed_won_by_clicks_and_kept", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await toMenu(page);
  // Designed: A and 0 pressed by clicks.
  await clickText(page, "3 - Board Generator - normal version");
  await waitFor(page, "Please Enter the filename of your board:");
  await page.keyboard.type("webboarx");
  await page.keyboard.press("Backspace");  // the terminal's BACKSPACE: the x goes
  await page.keyboard.type("d");
  await waitFor(page, "Please Enter the filename of your board: webboard");
  await page.keyboard.press("Enter");
  await waitFor(page, "Please Enter the title of your board:");
  await page.keyboard.type("Two Crosses");
  await page.keyboard.press("Enter");
  await waitFor(page, "MOVE?");
  await clickLight(page, "A");
  await clickLight(page, "0");
  await shot(page, "05-designer");
  const latencies = [];
  for (const key of "ccddeeffgghhiijjkkll") {
    await new Promise((done) => setTimeout(done, 100));  // the move's tone is over: the game waits for a key
    latencies.push(await keyToScreen(page, key));
  }
  assert.ok(latencies.every((ms) => ms !== null), "every key showed on the screen");
  latencies.sort((a, b) => a - b);
  measurements.keyToScreenMs = { presses: latencies.length, median: +latencies[latencies.length >> 1].toFixed(2), max: +latencies.at(-1).toFixed(2) };
  await page.keyboard.press(".");
  await waitFor(page, "Writing to file");
  await clickText(page, "Press ENTER to continue");
  await waitFor(page, "MAIN MENU");

  // Won by clicks: the same two presses undo the design.
  await clickText(page, "5 - Play a previously generated board");
  await waitFor(page, "Please Enter the filename of the board you wish to load:");
  await page.keyboard.type("webboard");
  await page.keyboard.press("Enter");
  await waitFor(page, "Two Crosses");
  await shot(page, "06-board");
  await clickLight(page, "0");
  await clickLight(page, "A");
  await waitFor(page, "Please Enter your name, oh brave one:");
  await page.keyboard.type("Ann");
  await page.keyboard.press("Enter");
  await waitFor(page, "Press ENTER to continue");
  await shot(page, "07-record");

  // Read back after a reload straight away.
  await page.reload();
  await page.evaluate(() => window.quendar.ready);
  await toMenu(page);
  await page.keyboard.press("5");
  await waitFor(page, "Please Enter the filename of the board you wish to load:");
  await page.keyboard.type("webboard");
  await page.keyboard.press("Enter");
  await waitFor(page, "Two Crosses");
  const screen = await rows(page);
  assert.match(screen[3], /Best Score: 2\b/);
  assert.match(screen[19], /Champion: Ann\b/);
  await shot(page, "08-record-after-reload");
}));

test("instructions_first_page", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await toMenu(page);
  await page.keyboard.press("6");
  await waitFor(page, "How to play the game");
  const screen = await rows(page);
  assert.equal(screen[0].trim(), "DELUXE QUENDAR");
  assert.equal(screen[3].trim(), "THE GOAL");
  await shot(page, "09-instructions");
}));

test("two_tabs", (url) => inFreshBrowser(async (browser) => {
  const first = await open(browser, url);
  await toMenu(first);
  const second = await open(browser, url);
  await waitFor(second, "open in another tab");
  await shot(second, "10-second-tab");
  // The first tab plays on and saves; the second one stores nothing over it.
  await first.bringToFront();
  await first.keyboard.press("8");
  await raiseColours(first, (key) => first.keyboard.press(key));
  // Once the first tab is closed, the second one starts the game with what the first one saved.
  await first.close();
  await waitFor(second, "Press ENTER to continue", "the game in the second tab once the first was closed");
  await second.bringToFront();
  await toMenu(second);
  await second.keyboard.press("8");
  await waitFor(second, "Colours (difficulty): 2", "the first tab's setting in the second tab");
}));

test("silent_and_patterns_from_the_address", (url) => inFreshBrowser(async (browser) => {
  const lightA = async (page) => (await rows(page))[6].slice(24, 27);
  // The designer's board, every light OFF.
  const design = async (page) => {
    await page.keyboard.press("3");
    await waitFor(page, "Please Enter the filename of your board:");
    await page.keyboard.type("look\rLook\r");
    await waitFor(page, "MOVE?");
  };
  let page = await open(browser, url);
  await toMenu(page);
  assert.equal(await page.evaluate(() => window.audioContextsMade), 1);  // sound from the first key
  await design(page);
  assert.equal(await lightA(page), "\u2588A\u2588");  // an OFF light: full blocks

  page = await open(browser, url + "?silent&patterns");
  await waitFor(page, "open in another tab");
  await browser.pages().then((pages) => pages[1].close());  // the first page's tab
  await waitFor(page, "Press ENTER to continue");
  await toMenu(page);
  await design(page);
  assert.equal(await lightA(page), "\u2591A\u2591");  // an OFF light in its own pattern
  assert.equal(await page.evaluate(() => window.audioContextsMade), 0);  // no sound at all
  await shot(page, "11-patterns");
}));

test("tones_of_a_cue_in_order_and_length", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await waitFor(page, "Press ENTER to continue");
  // What the game asks of the page's speaker, and the frequencies the oscillator is set to.
  await page.evaluate(() => {
    window.toneLog = [];
    window.frequencies = [];
    const tone = Module.quendarTone;
    Module.quendarTone = (hz) => {
      window.toneLog.push([hz, performance.now()]);
      tone(hz);
    };
    const set = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value, time) {
      if (value > 1) window.frequencies.push(value);
      return set.call(this, value, time);
    };
  });
  await page.keyboard.press("Enter");  // the title's ENTER: then the chime
  await waitFor(page, "MAIN MENU");
  await page.waitForFunction(() => window.toneLog.length >= 5, { timeout: STEP_MS });
  const log = await page.evaluate(() => window.toneLog);
  assert.deepEqual(log.map(([hz]) => hz), [0, 220, 400, 300, 0]);
  const lengths = [40, 24, 70, 42];
  for (let i = 0; i < lengths.length; ++i) {
    const ms = log[i + 1][1] - log[i][1];
    assert.ok(ms >= lengths[i] - 2 && ms <= lengths[i] + 30, `step ${i}: ${ms.toFixed(1)} ms for ${lengths[i]}`);
  }
  assert.deepEqual(await page.evaluate(() => window.frequencies), [220, 400, 300]);
}));

test("touch_buttons_taps_and_the_device_keyboard", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, { width: 800, height: 600, hasTouch: true, isMobile: true });
  assert.equal(await page.$eval("#touch-keys", (keys) => keys.hidden), false);
  const button = async (label) => {
    const buttons = await page.$$eval("#touch-keys button", (all) => all.map((b) => {
      const r = b.getBoundingClientRect();
      return [b.textContent, r.x + r.width / 2, r.y + r.height / 2];
    }));
    const [, x, y] = buttons.find(([text]) => text === label);
    await page.touchscreen.tap(x, y);
  };
  await waitFor(page, "Press ENTER to continue");
  await button("ENTER");
  await waitFor(page, "MAIN MENU");
  await shot(page, "12-touch-menu");
  const tapCell = async (x, y) => {
    const box = await page.evaluate((cx, cy) => window.quendar.cellRect(cx, cy), x, y);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  await tapCell(3, 18);  // "8 - Change game settings"
  await raiseColours(page, (key) => button(key === " " ? "SPACE" : "ENTER"));
  // A tap that presses nothing brings up the device's keyboard, whose typing reaches the game.
  await tapCell(60, 12);  // right of "5 - Play a previously generated board": no target
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
  await page.keyboard.sendCharacter("7");
  await waitFor(page, "HIGH SCORES FOR", "the top-ten screen chosen on the device's keyboard");
}));

test("end_of_game", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await toMenu(page);
  await page.keyboard.press("0");
  await waitFor(page, "Thank you for playing.");
  assert.equal(await page.evaluate(() => window.quendar.exited()), null);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.quendar.exited() !== null, { timeout: STEP_MS });
  assert.equal(await page.evaluate(() => window.quendar.exited()), 0);
  await waitFor(page, "has ended");
  await shot(page, "13-ended");
  // Starting again.
  await page.keyboard.press("Enter");
  await page.waitForNavigation();
  await page.waitForFunction(() => window.quendar !== undefined);
  await page.evaluate(() => window.quendar.ready);
  await waitFor(page, "DELUXE QUENDAR");
  assert.equal(await page.evaluate(() => window.quendar.exited()), null);
}));

// ---- The run ----
const server = await serve(resolve(pageDir));
let failed = 0;
for (const { name, body } of tests) {
  if (only.length > 0 && !only.includes(name)) continue;
  const started = Date.now();
  errors.length = 0;
  try {
    await body(server.url);
    assert.deepEqual(errors, [], "the page raised no error");
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name} (${Date.now() - started} ms)\n${error.stack || error}`);
  }
}
await server.close();
writeFileSync(join(outDir, "measurements.json"), JSON.stringify(measurements, null, 2) + "\n");
console.log(JSON.stringify(measurements));
for (const profile of profiles) rmSync(profile, { recursive: true, force: true });
process.exit(failed === 0 ? 0 : 1);
