// The page end to end in headless Chromium and Firefox (Debian's firefox-esr, driven over WebDriver
// BiDi): the built page (build-web/web/) served on 127.0.0.1, each test in a browser with a fresh
// profile of its own, driven as a player would (keys, clicks on cells, taps), and checked through the
// page's test interface window.quendar. Screenshots of the main steps (named after the browser), the
// measured figures (measurements.json) and the log go to the output folder.
//
// usage: node e2e.mjs PAGE_FOLDER OUTPUT_FOLDER [TEST_NAME...]
// QUENDAR_BROWSERS=chromium,firefox (the default) chooses the browsers.
import assert from "node:assert/strict";
import { copyFileSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

import { BROWSERS, STEP_MS, click, field, inFreshBrowser, kind, launch, newProfile, open, outDir, pageDir, rows,
         run, scratchFolder, serve, shot, tap, targetFor, test, toMenu, waitFor, waitGone } from "./harness.mjs";

const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const measurements = Object.fromEntries(BROWSERS.map((browserKind) => [browserKind, {}]));
let measured = measurements[kind];

// The names of the files the page keeps in its IndexedDB store.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("/quendar");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const keys = request.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => resolve(keys.result);
      keys.onerror = () => reject(keys.error);
    };
  }));
}

// ---- Reading and playing the screen ----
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
test("title_to_menu", (url) => inFreshBrowser(async (browser) => {
  // A window with room for the screen at twice its size and the line under it.
  const page = await open(browser, url, { width: 1280, height: 828 });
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
  measured.pageTransferBytes = navigation.transferBytes;
  measured.pageFiles = navigation.files;

  // A click on the prompt is ENTER.
  await clickText(page, "Press ENTER to continue");
  await waitFor(page, "MAIN MENU");
  assert.equal((await rows(page))[3].trim(), "1 - Play a normal game of QUENDAR!");
  assert.deepEqual(await page.evaluate(() => window.quendar.cursor()), { x: 24, y: 24, visible: true });
  await shot(page, "02-menu");

  // A normal game's board: the frame, the lights, the lives as omegas.
  await page.keyboard.press("1");
  await waitFor(page, "Lives:");
  const board = await rows(page);
  assert.equal(board[4][22], "\u250c");
  assert.equal(board[6].slice(24, 27), "\u2588A\u2588");
  assert.match(board[24], /Lives: \u03a9/);
  await shot(page, "03-normal-game");
}));

// How the page shows itself in the window: the layout, the share of the window's limiting side the
// screen fills, and the smallest side of any target.
async function layoutOf(page) {
  return page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const touch = document.body.classList.contains("touch");
    const box = (touch ? document.getElementById("view") : document.getElementById("screen")).getBoundingClientRect();
    // The touch layout is as wide as the window and as long as it needs.
    const fill = touch ? box.width / window.innerWidth : Math.max(box.width / window.innerWidth, box.height / window.innerHeight);
    const targets = window.quendar.targets();
    const smallest = Math.min(...targets.map((t) => Math.min(t.width, t.height)));
    return { touch, fill, smallest, targets: targets.length, width: box.width, height: box.height,
             right: Math.max(box.right, document.documentElement.scrollWidth), bottom: box.bottom };
  });
}

// How sharp glyph edges are in a screenshot of the canvas: across each row of pixels, how often ink
// and black meet with two pixels or more between them. A screen drawn at a whole scale and shown a
// little smaller has one pixel between nearly everywhere; one drawn small and blown up smoothly to
// the same size has two at about every other edge.
async function blurredEdges(page, clip) {
  const png = await page.screenshot({ clip, encoding: "base64" });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const ink = canvas.getContext("2d");
    ink.drawImage(image, 0, 0);
    const pixels = ink.getImageData(0, 0, image.width, image.height).data;
    let blurred = 0;  // meetings of ink and black with two or more pixels between
    let edges = 0;    // every meeting of ink and black
    for (let y = 0; y < image.height; ++y) {
      let last = null;  // ink or black, the last one seen on this row
      let between = 0;
      for (let x = 0; x < image.width; ++x) {
        const at = 4 * (y * image.width + x);
        const v = Math.max(pixels[at], pixels[at + 1], pixels[at + 2]);  // the title's light red, and black
        if (v > 24 && v < 230) {
          ++between;
          continue;
        }
        const now = v >= 230;
        if (last !== null && now !== last) {
          ++edges;
          if (between >= 2) ++blurred;
        }
        last = now;
        between = 0;
      }
    }
    return { blurred, edges };
  }, png);
}

// The table of windows: phones and a tablet (touch screens at their device pixel ratios) and desk
// screens, each on the title, the menu and a normal game's board, shot on the board.
const VIEWPORTS = [
  { name: "320x568-touch", width: 320, height: 568, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: "390x844-touch", width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: "844x390-touch", width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  { name: "768x1024-touch", width: 768, height: 1024, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  { name: "1366x768", width: 1366, height: 768, deviceScaleFactor: 1 },
  { name: "1920x1080", width: 1920, height: 1080, deviceScaleFactor: 1 },
  { name: "2560x1440", width: 2560, height: 1440, deviceScaleFactor: 2 },
];

test("viewports", (url) => inFreshBrowser(async (browser) => {
  const table = {};
  for (const viewport of VIEWPORTS) {
    const page = await open(browser, url, viewport);
    const seen = {};
    const look = async (screen) => {
      const layout = await layoutOf(page);
      assert.equal(layout.touch, Boolean(viewport.hasTouch), `${viewport.name}: the touch layout on touch screens only`);
      assert.ok(layout.right <= viewport.width + 0.5, `${viewport.name} ${screen}: within the window's width`);
      if (layout.touch) {
        assert.ok(layout.smallest >= 44, `${viewport.name} ${screen}: a target of ${layout.smallest} CSS px`);
      } else {
        assert.ok(layout.fill >= 0.9, `${viewport.name} ${screen}: fills ${layout.fill}`);
        assert.ok(layout.bottom <= viewport.height + 0.5, `${viewport.name} ${screen}: within the window's height`);
      }
      seen[screen] = { fill: +layout.fill.toFixed(3), smallestTarget: +layout.smallest.toFixed(1), targets: layout.targets };
    };
    await waitFor(page, "Press ENTER to continue");
    await look("title");
    await page.keyboard.press("Enter");
    await waitFor(page, "MAIN MENU");
    await look("menu");
    await page.keyboard.press("1");
    await waitFor(page, "Lives:");
    await look("board");
    await shot(page, `viewport-${viewport.name}`, seen.board && viewport.hasTouch);
    table[viewport.name] = seen;
    await page.close();
  }
  measured.viewports = table;

  // Every window from 320 x 480 to 3840 x 2160 CSS px at ratios 1 to 3: the screen fills at least
  // 90% of the limiting side and never goes past the window.
  const page = await open(browser, url);
  await waitFor(page, "Press ENTER to continue");
  let least = 1;
  for (const ratio of [1, 1.25, 1.5, 2, 2.25, 3]) {
    for (const [width, height] of [[320, 480], [480, 320], [640, 400], [800, 600], [1024, 768], [1280, 720], [1366, 768],
                                   [1440, 900], [1600, 1200], [1920, 1080], [1920, 1200], [2560, 1080], [2560, 1440],
                                   [3000, 2000], [3440, 1440], [3840, 2160]]) {
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      await page.waitForFunction((w, h) => window.innerWidth === w && window.innerHeight === h, { timeout: STEP_MS }, width, height);
      const layout = await layoutOf(page);
      assert.equal(layout.touch, false);
      assert.ok(layout.fill >= 0.9, `${width} x ${height} at ${ratio}: fills ${layout.fill}`);
      assert.ok(layout.right <= width + 0.5 && layout.bottom <= height + 0.5, `${width} x ${height} at ${ratio}: past the window`);
      least = Math.min(least, layout.fill);
    }
  }
  measured.leastFill = +least.toFixed(3);

  // At a fractional scale (1366 x 768, the travel line under it: 1.85 device pixels a font pixel) the title's glyphs keep
  // sharp edges.
  await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
  await page.waitForFunction(() => window.innerWidth === 1366, { timeout: STEP_MS });
  await layoutOf(page);
  const title = await page.evaluate(() => {
    const a = window.quendar.cellRect(28, 9);
    const b = window.quendar.cellRect(41, 9);
    return { x: Math.ceil(a.x), y: Math.ceil(a.y), width: Math.floor(b.x + b.width - a.x) - 1, height: Math.floor(a.height) - 1 };
  });
  const sharpness = await blurredEdges(page, title);
  assert.ok(sharpness.edges > 20, `the title's glyphs were found: ${JSON.stringify(sharpness)}`);
  assert.ok(sharpness.blurred <= 0.15 * sharpness.edges, `blurred glyph edges at 1366 x 768: ${JSON.stringify(sharpness)}`);
  measured.sharpnessAt1366x768 = sharpness;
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
    const stored = await storedFiles(page);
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
  measured.keyToScreenMs = { presses: latencies.length, median: +latencies[latencies.length >> 1].toFixed(2), max: +latencies.at(-1).toFixed(2) };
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

  // Read back after a reload straight away (the board still shows: the page asks first).
  page.once("dialog", (dialog) => dialog.accept());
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
  // What the game asks of the page's speaker, the frequencies the oscillator is set to, and every
  // level the gain is set to or faded to. The gain reads back as 1 once its schedule is cancelled,
  // as one browser's does at the first tone: each fade must start from the level the page knows.
  await page.evaluate(() => {
    window.toneLog = [];
    window.frequencies = [];
    window.levels = [];
    const tone = Module.quendarTone;
    Module.quendarTone = (hz) => {
      window.toneLog.push([hz, performance.now()]);
      tone(hz);
    };
    const set = AudioParam.prototype.setValueAtTime;
    AudioParam.prototype.setValueAtTime = function (value, time) {
      if (value > 1) window.frequencies.push(value);
      else window.levels.push(value);
      return set.call(this, value, time);
    };
    const value = Object.getOwnPropertyDescriptor(AudioParam.prototype, "value");
    Object.defineProperty(AudioParam.prototype, "value", {
      configurable: true,
      get() { return this.cancelled ? 1 : value.get.call(this); },
      set(level) { value.set.call(this, level); },
    });
    const cancel = AudioParam.prototype.cancelScheduledValues;
    AudioParam.prototype.cancelScheduledValues = function (time) {
      this.cancelled = true;
      return cancel.call(this, time);
    };
    const ramp = AudioParam.prototype.linearRampToValueAtTime;
    AudioParam.prototype.linearRampToValueAtTime = function (value, time) {
      window.levels.push(value);
      return ramp.call(this, value, time);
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
  // The first tone starts from silence and no level goes past the tones' own.
  const levels = await page.evaluate(() => window.levels);
  assert.ok(levels.length >= 8, `levels: ${levels}`);
  assert.equal(levels[0], 0, `levels: ${levels}`);
  assert.ok(levels.every((level) => level >= 0 && level <= 0.06 + 1e-9), `levels: ${levels}`);
}));

// A touch screen large enough for the canvas's lights (a touch monitor): the canvas, with buttons
// for ENTER, SPACE and "." under it; a window that grows past that size leaves the touch layout.
test("touch_buttons_taps_and_the_device_keyboard", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, { width: 844, height: 390, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  assert.equal(await page.evaluate(() => document.body.classList.contains("touch")), true);
  await page.setViewport({ width: 2000, height: 1300, hasTouch: true, isMobile: true });
  await page.waitForFunction(() => !document.body.classList.contains("touch"), { timeout: STEP_MS });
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
  await Promise.all([page.waitForNavigation(), page.keyboard.press("Enter")]);
  await page.waitForFunction(() => window.quendar !== undefined);
  await page.evaluate(() => window.quendar.ready);
  await waitFor(page, "DELUXE QUENDAR");
  assert.equal(await page.evaluate(() => window.quendar.exited()), null);
}));

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A practice game on a phone held upright, by taps alone: each level solved by tapping the light
// the hint names, until the game says so and goes on to the next; then "." ends it.
test("practice_game_won_by_taps_on_a_phone", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, PHONE);
  assert.equal(await page.evaluate(() => document.body.classList.contains("touch")), true);
  await waitFor(page, "Press ENTER to continue");
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
  await shot(page, "touch-menu", true);
  await tap(page, "2");
  await waitFor(page, "MOVE?");
  for (let level = 1; level <= 2; ++level) {
    for (let presses = 0; !(await rows(page)).some((row) => row.includes("Success!")); ++presses) {
      assert.ok(presses < 40, "the hints lead to the solution");
      const hint = await field(page, "hint");
      assert.match(hint, /^[A-Z0-9]$/, "a hint names a light");
      const before = JSON.stringify(await page.evaluate(() => window.quendar.parts().lights));
      await tap(page, hint);
      await page.waitForFunction((b) => JSON.stringify(window.quendar.parts()?.lights) !== b || window.quendar.rows().some((r) => r.includes("Success!")),
                                 { timeout: STEP_MS }, before);
      if (level === 1 && presses === 0) await shot(page, "touch-practice", true);
    }
    await shot(page, `touch-practice-level-${level}-won`, true);
    await waitGone(page, "Success!");  // the next level comes by itself
  }
  await waitFor(page, "MOVE?");
  await tap(page, ".");
  await waitFor(page, "Press ENTER to continue");
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
}));

// A board designed and saved on a phone: the choices, the lights and the keys tapped, its name and
// title typed on the device's keyboard.
test("board_designed_by_taps_and_the_device_keyboard", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url, PHONE);
  await waitFor(page, "Press ENTER to continue");
  await tap(page, "\r");
  await tap(page, "3");
  await waitFor(page, "Please Enter the filename of your board:");
  const typeOnDevice = async (text) => {
    const box = await page.$eval("#typing", (field) => {
      const r = field.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2, height: r.height };
    });
    assert.ok(box.height >= 44, "the typing field is there to tap");
    await page.touchscreen.tap(box.x, box.y);
    assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
    for (const ch of text) await page.keyboard.sendCharacter(ch);
  };
  await typeOnDevice("tapboarx");
  await tap(page, "\b");
  await typeOnDevice("d");
  await waitFor(page, "Please Enter the filename of your board: tapboard");
  await shot(page, "touch-typing", true);
  await tap(page, "\r");
  await waitFor(page, "Please Enter the title of your board:");
  await typeOnDevice("Tapped");
  await tap(page, "\r");
  await waitFor(page, "MOVE?");
  for (const label of "A0") {
    const before = await page.evaluate((l) => window.quendar.parts().lights.find((x) => x.label === l).state, label);
    await tap(page, label);
    await page.waitForFunction((l, b) => window.quendar.parts().lights.find((x) => x.label === l).state !== b,
                               { timeout: STEP_MS }, label, before);
  }
  await shot(page, "touch-designer", true);
  await tap(page, ".");
  await waitFor(page, "Writing to file");
  await tap(page, "\r");
  await waitFor(page, "MAIN MENU");
  const stored = await storedFiles(page);
  assert.ok(stored.includes("/quendar/tapboard.brd"), `stored: ${stored}`);
}));

// With a mouse alone, every key a screen takes: "." on the exit line, SPACE and ENTER on the
// settings screen.
test("mouse_play_whole", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await waitFor(page, "Press ENTER to continue");
  await click(page, "\r");
  await waitFor(page, "MAIN MENU");
  await click(page, "8");
  await raiseColours(page, (key) => click(page, key === "Enter" ? "\r" : key));
  await click(page, "1");
  await waitFor(page, "Lives:");
  await click(page, ".");
  await waitFor(page, "Press ENTER to continue");
  await click(page, "\r");
  await waitFor(page, "MAIN MENU");
}));

// The service worker's cache holds every file of the build it was made for.
async function keptForOffline(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || !navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    return (await (await caches.open(names[0])).keys()).length >= 12;
  }, { timeout: STEP_MS, polling: 100 });
  return page.evaluate(() => caches.keys());
}

const firstScreenMs = (page) => page.evaluate(() => performance.getEntriesByName("quendar-first-screen")[0].startTime);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

test("offline_after_one_visit_and_a_new_build_taken", async () => {
  const own = await serve(resolve(pageDir));
  const port = new URL(own.url).port;
  const build = readFileSync(join(pageDir, "sw.js"), "utf8").match(/const CACHE = "([^"]+)"/)[1];
  const newer = scratchFolder("quendar-build-");
  try {
    await inFreshBrowser(async (browser) => {
      const page = await open(browser, own.url);
      assert.deepEqual(await keptForOffline(page), [build], "one cache, named after the build");
      // The first screen from the service worker.
      const times = [];
      for (let i = 0; i < 5; ++i) {
        await page.reload();
        await page.evaluate(() => window.quendar.ready);
        times.push(await firstScreenMs(page));
      }
      measured.firstScreenFromServiceWorkerMs = { median: Math.round(median(times)), all: times.map(Math.round) };

      // No network: the game starts and plays, its rules from the cache, the boards that travel
      // with it.
      await own.close();
      await page.reload();
      await page.evaluate(() => window.quendar.ready);
      assert.equal(await page.evaluate(() => typeof window.quendar.link), "function", "travel.js from the cache");
      await toMenu(page);
      await page.keyboard.press("6");
      await waitFor(page, "How to play the game");
      await shot(page, "offline-instructions");
      await page.keyboard.press("Escape");

      // A new build served at the same address: taken by the next start, its cache in place of the
      // old one.
      for (const file of readdirSync(pageDir)) copyFileSync(join(pageDir, file), join(newer, file));
      writeFileSync(join(newer, "sw.js"), readFileSync(join(pageDir, "sw.js"), "utf8").replace(build, "quendar-newer"));
      writeFileSync(join(newer, "index.html"), readFileSync(join(pageDir, "index.html"), "utf8").replace("<title>", "<!-- newer --><title>"));
      const next = await serve(newer, Number(port));
      try {
        await page.reload();
        await page.waitForFunction(async () => (await caches.keys()).join() === "quendar-newer", { timeout: STEP_MS, polling: 100 });
        await page.reload();
        await page.evaluate(() => window.quendar.ready);
        assert.ok((await page.content()).includes("<!-- newer -->"), "the new build's page");
      } finally {
        await next.close();
      }
    });
  } finally {
    await own.close().catch(() => {});
  }
});

test("installable", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await keptForOffline(page);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = await session.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, []);
  const icons = JSON.parse(manifest.data).icons.map((icon) => icon.sizes);
  assert.ok(icons.includes("192x192") && icons.includes("512x512"), `icons: ${icons}`);
}), ["chromium"]);

test("first_screen_cold", async (url) => {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await inFreshBrowser(async (browser) => {
      const page = await open(browser, url);
      times.push(await firstScreenMs(page));
    });
  }
  measured.firstScreenColdMs = { median: Math.round(median(times)), all: times.map(Math.round) };
});

// A reload in the middle of something asks first; elsewhere it does not.
test("leaving_asks_only_while_something_is_under_way", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  const asked = [];
  let answer = "dismiss";
  page.on("dialog", (dialog) => {
    asked.push(dialog.type());
    return answer === "dismiss" ? dialog.dismiss() : dialog.accept();
  });
  const tryReload = async () => {
    asked.length = 0;
    await page.reload({ timeout: 2000 }).catch(() => {});
    return asked.length > 0;
  };
  await toMenu(page);
  assert.equal(await tryReload(), false, "the menu");
  await page.evaluate(() => window.quendar.ready);
  await toMenu(page);
  await page.keyboard.press("1");
  await waitFor(page, "Lives:");
  assert.equal(await tryReload(), true, "a game");
  await waitFor(page, "Lives:", "the game kept");
  await page.keyboard.press(".");
  await toMenu(page);  // past the game's end
  await page.keyboard.press("3");
  await waitFor(page, "Please Enter the filename of your board:");
  assert.equal(await tryReload(), true, "an entry");
  await page.keyboard.press("Escape");
  answer = "accept";
  assert.equal(await tryReload(), true, "an entry, left");
  await page.evaluate(() => window.quendar.ready);
  await toMenu(page);
  await page.keyboard.press("0");
  await waitFor(page, "Thank you for playing.");
  assert.equal(await tryReload(), false, "the farewell");
}));

async function axeViolations(page) {
  await page.evaluate(AXE);
  return page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

test("axe_finds_nothing", (url) => inFreshBrowser(async (browser) => {
  const viewports = [{ width: 1280, height: 800 }];
  if (kind === "chromium") viewports.push({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  for (const viewport of viewports) {
    const page = await open(browser, url, viewport);
    const where = viewport.hasTouch ? "touch" : "canvas";
    await waitFor(page, "Press ENTER to continue");
    assert.deepEqual(await axeViolations(page), [], `the title (${where})`);
    await page.keyboard.press("Enter");
    await waitFor(page, "MAIN MENU");
    assert.deepEqual(await axeViolations(page), [], `the menu (${where})`);
    await page.keyboard.press("1");
    await waitFor(page, "Lives:");
    assert.deepEqual(await axeViolations(page), [], `a board (${where})`);
    await page.keyboard.press(".");
    await toMenu(page);  // past the game's end
    await page.keyboard.press("8");
    await waitFor(page, "Colours (difficulty)");
    assert.deepEqual(await axeViolations(page), [], `the settings (${where})`);
    await page.close();
  }
}));

// What a screen reader is given: the lights as a grid named by label and state, before and after a
// press, and the press told in the live region.
test("reader_names_the_lights", (url) => inFreshBrowser(async (browser) => {
  const page = await open(browser, url);
  await toMenu(page);
  await page.keyboard.press("3");
  await waitFor(page, "Please Enter the filename of your board:");
  await page.keyboard.type("named\rNamed\r");
  await waitFor(page, "MOVE?");
  const names = async () => {
    const found = {};
    const walk = (node) => {
      if (/^[A-Z0-9], /.test(node.name || "")) found[node.name[0]] = node.name;
      for (const child of node.children || []) walk(child);
    };
    walk(await page.accessibility.snapshot({ interestingOnly: false }));
    return found;
  };
  const before = await names();
  assert.equal(Object.keys(before).length, 36);
  assert.equal(before.A, "A, off");
  assert.equal(before.H, "H, off");
  await page.keyboard.press("A");
  await page.waitForFunction(() => document.querySelector("#view [aria-label^='A, ']").getAttribute("aria-label") !== "A, off", { timeout: STEP_MS });
  const after = await names();
  assert.equal(after.A, "A, colour 1");
  assert.equal(after.B, "B, colour 1");
  assert.equal(after.G, "G, colour 1");
  assert.equal(after.H, "H, off");
  const grid = await page.evaluate(() => {
    const g = document.querySelector("#view [role=grid]");
    return { rows: g.querySelectorAll("[role=row]").length, cells: g.querySelectorAll("[role=gridcell]").length };
  });
  assert.deepEqual(grid, { rows: 6, cells: 36 });
  // The press, told politely.
  assert.equal(await page.$eval("#news", (n) => n.getAttribute("aria-live")), "polite");
  await page.waitForFunction(() => document.getElementById("news").textContent.includes("Last move: A"), { timeout: STEP_MS });
}), ["chromium"]);

// Twelve lives, from a settings file edited by hand (a life every level from level 9), put in the
// game's folder before it starts: the screen shows one mark and the count, and the reader says the
// count, as the lives field's tag carries it.
test("reader_says_twelve_lives", (url) => inFreshBrowser(async (browser) => {
  const settings = "12\r\n10\r\n14\r\n1\r\n9\r\n5\r\n1\r\n";
  const page = await open(browser, url, undefined, (p) => p.evaluateOnNewDocument((text) => {
    let page;
    Object.defineProperty(window, "quendarPage", {
      configurable: true,
      get: () => page,
      set(value) {
        page = value;
        page.beforeStart((fs) => fs.writeFile("quendar.cfg", text));
      },
    });
  }, settings));
  await toMenu(page);
  // Every sentence the game sends with its screens from here on.
  await page.evaluate(() => {
    window.saidSoFar = [];
    let last = null;
    window.quendarPage.onScreen(() => {
      const parts = window.quendarPage.parts();
      if (parts !== last) window.saidSoFar.push(...(parts.said || []));
      last = parts;
    });
  });
  await page.keyboard.press("1");
  await waitFor(page, "MOVE?");
  assert.match((await rows(page))[24], /Lives: \u03a9 x12/);
  const lives = await page.evaluate(() => window.quendar.parts().fields.find((f) => f.name === "lives"));
  assert.equal(lives.value, 12);
  assert.equal(lives.label, "Lives");
  await page.waitForFunction(() => document.getElementById("news").textContent.includes("Lives: 12"), { timeout: STEP_MS });
  // The game's own sentences, which came with its parts.
  const said = await page.evaluate(() => window.saidSoFar);
  assert.ok(said.includes("Lives: 12"), JSON.stringify(said));
}));

// ---- The run ----
await run({
  onBrowser: (browserKind) => { measured = measurements[browserKind]; },
  after: () => {
    writeFileSync(join(outDir, "measurements.json"), JSON.stringify(measurements, null, 2) + "\n");
    console.log(JSON.stringify(measurements));
  },
});
