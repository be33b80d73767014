// The screen as last shown, and the canvas it is drawn on: the cells (a character and an attribute
// each) and the cursor, the PC's font inked in its 16 colours, the blinking, the game's own account
// of what the screen shows (its parts), and the screens the page writes itself. It tells the other
// modules when a new screen has come; scaling the canvas to the window is scale.js's.
"use strict";

(function (Q) {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELL_W = 8;
  const CELL_H = 16;
  const CURSOR_BLINK_MS = 229;      // the PC's cursor: 8 frames on, 8 off at 70 Hz
  const TEXT_BLINK_MS = 457;        // blinking text: 16 frames on, 16 off

  // The 16 PC colours.
  const PALETTE = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
  ];

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });

  // ---- The screen as last shown: a character and an attribute a cell, and the cursor ----
  const cells = new Uint8Array(2 * COLUMNS * ROWS);
  function blank() {  // every cell a blank in light grey, as a cleared PC screen
    for (let i = 0; i < cells.length; i += 2) { cells[i] = 32; cells[i + 1] = 7; }
  }
  blank();
  const cursor = { x: 1, y: 1, visible: false };
  let cursorPhase = true;
  let textPhase = true;

  // ---- The font: one strip of 256 glyphs for each colour, each drawn when first needed ----
  // The glyphs are set once in white, pixel by pixel; a colour's strip is that strip inked over.
  const atlas = document.createElement("canvas");
  atlas.width = 256 * CELL_W;
  atlas.height = 16 * CELL_H;
  const atlasInk = atlas.getContext("2d");
  const inked = new Uint8Array(16);  // the colours whose strip is drawn
  let whiteGlyphs = null;
  function setWhiteGlyphs() {
    const rows = Uint8Array.from(atob(QUENDAR_FONT), (c) => c.charCodeAt(0));
    const image = new ImageData(atlas.width, CELL_H);
    const pixels = new Uint32Array(image.data.buffer);
    for (let code = 0; code < 256; ++code) {
      for (let y = 0; y < CELL_H; ++y) {
        const bits = rows[code * CELL_H + y];
        for (let x = 0; x < CELL_W; ++x) if (bits & (0x80 >> x)) pixels[y * atlas.width + code * CELL_W + x] = 0xffffffff;
      }
    }
    whiteGlyphs = document.createElement("canvas");
    whiteGlyphs.width = atlas.width;
    whiteGlyphs.height = CELL_H;
    whiteGlyphs.getContext("2d").putImageData(image, 0, 0);
  }
  function inkStrip(colour) {
    if (whiteGlyphs === null) setWhiteGlyphs();
    atlasInk.globalCompositeOperation = "source-over";
    atlasInk.drawImage(whiteGlyphs, 0, colour * CELL_H);
    // Within the strip's own rows only: the glyphs' pixels take the colour, the rest stays clear.
    atlasInk.save();
    atlasInk.beginPath();
    atlasInk.rect(0, colour * CELL_H, atlas.width, CELL_H);
    atlasInk.clip();
    atlasInk.globalCompositeOperation = "source-atop";
    atlasInk.fillStyle = PALETTE[colour];
    atlasInk.fillRect(0, colour * CELL_H, atlas.width, CELL_H);
    atlasInk.restore();
    inked[colour] = 1;
  }

  function drawCell(x, y) {  // x, y from 0
    const i = 2 * (y * COLUMNS + x);
    const ch = cells[i];
    const attr = cells[i + 1];
    context.fillStyle = "#000";
    context.fillRect(x * CELL_W, y * CELL_H, CELL_W, CELL_H);
    if (!inked[attr & 15]) inkStrip(attr & 15);
    if (!(attr & 128) || textPhase)
      context.drawImage(atlas, ch * CELL_W, (attr & 15) * CELL_H, CELL_W, CELL_H,
                        x * CELL_W, y * CELL_H, CELL_W, CELL_H);
    if (cursor.visible && cursorPhase && x === cursor.x - 1 && y === cursor.y - 1) {
      context.fillStyle = PALETTE[attr & 15];  // the PC draws the cursor in the cell's colour
      context.fillRect(x * CELL_W, y * CELL_H + 14, CELL_W, 2);
    }
  }

  function drawAll() {
    for (let y = 0; y < ROWS; ++y)
      for (let x = 0; x < COLUMNS; ++x) drawCell(x, y);
  }

  // A new screen from the game: only the cells that changed, and the cursor's old and new cells.
  // What the screen shows, as the game says (web_backend.cpp's JSON, read once on arrival): its
  // lights, swatches, fields, choices, prompts and click targets, and its describer's sentences;
  // null on the page's own screens.
  let parts = null;
  function present(fresh, col, row, visible, freshParts) {
    if (freshParts !== null) parts = JSON.parse(freshParts);
    ownParts = null;
    const oldX = cursor.x - 1;
    const oldY = cursor.y - 1;
    for (let i = 0; i < fresh.length; i += 2) {
      if (fresh[i] === cells[i] && fresh[i + 1] === cells[i + 1]) continue;
      cells[i] = fresh[i];
      cells[i + 1] = fresh[i + 1];
      drawCell((i >> 1) % COLUMNS, Math.floor((i >> 1) / COLUMNS));
    }
    if (col !== cursor.x || row !== cursor.y || visible !== cursor.visible) {
      cursor.x = col;
      cursor.y = row;
      cursor.visible = visible;
      cursorPhase = true;
      drawCell(oldX, oldY);
      drawCell(col - 1, row - 1);
    }
    screenShown();
    firstScreen();
  }

  // A screen the page writes itself (another tab has the game; the game has ended), each line
  // centred; asking, when given, the row of the one line that is a prompt for its keys (and a
  // target for them), and the keys.
  let ownParts = null;  // the account of such a screen
  function showMessage(lines, asking = null) {
    blank();
    for (const [row, colour, text] of lines) {
      const col = Math.max(0, Math.floor((COLUMNS - text.length) / 2));
      for (let k = 0; k < text.length && col + k < COLUMNS; ++k) {
        const i = 2 * ((row - 1) * COLUMNS + col + k);
        cells[i] = text.charCodeAt(k) & 255;
        cells[i + 1] = colour;
      }
    }
    cursor.visible = false;
    parts = null;
    ownParts = ownAccount(lines, asking);
    drawAll();
    screenShown();
    firstScreen();
  }

  // Such a screen's account: its lines said as they read, and the prompt (when asking) with its
  // target.
  function ownAccount(lines, asking) {
    const said = lines.map(([, , text]) => text);
    if (!asking) return { ...NO_PARTS, said };
    const [row, , text] = lines.find(([at]) => at === asking.row);
    const col = Math.max(0, Math.floor((COLUMNS - text.length) / 2)) + 1;
    const width = Math.min(text.length, COLUMNS);
    const keys = asking.keys;
    return { ...NO_PARTS, said, prompts: [{ keys, text, col, row, width, entry: false }],
             targets: [{ keys, col, row, width, height: 1 }] };
  }

  setInterval(() => {
    cursorPhase = !cursorPhase;
    if (cursor.visible) drawCell(cursor.x - 1, cursor.y - 1);
  }, CURSOR_BLINK_MS);
  setInterval(() => {
    textPhase = !textPhase;
    for (let i = 1; i < cells.length; i += 2)
      if (cells[i] & 128) drawCell((i >> 1) % COLUMNS, Math.floor((i >> 1) / COLUMNS));
  }, TEXT_BLINK_MS);

  // ---- After each screen: the listeners (the touch layout, the reader, the extensions), once ----
  let shownQueued = false;
  const shownListeners = [];
  function screenShown() {
    if (shownQueued) return;
    shownQueued = true;
    queueMicrotask(() => {
      shownQueued = false;
      for (const listener of shownListeners) listener();
    });
  }

  // The first screen drawn: the page is ready (before that the canvas is black, as it starts).
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });
  function firstScreen() {
    screen.shownYet = true;
    if (readyResolve) {
      performance.mark("quendar-first-screen");
      readyResolve();
      readyResolve = null;
    }
  }

  // ---- Reading the screen ----
  function glyph(code) {
    if (code === 0 || code === 32 || code === 255) return " ";
    return String.fromCodePoint(QUENDAR_UNICODE[code]);
  }
  function cellGlyph(col, row) { return glyph(cells[2 * ((row - 1) * COLUMNS + col - 1)]); }  // from 1
  function cellText(col, row, width) {  // from 1; the screen's glyphs
    let text = "";
    for (let x = col; x < col + width && x <= COLUMNS; ++x) text += cellGlyph(x, row);
    return text;
  }
  function cellColour(col, row) { return cells[2 * ((row - 1) * COLUMNS + col - 1) + 1] & 15; }
  // The keys a click on the cell stands for: those of the game's target there, if any.
  function keysAt(col, row) {
    const target = currentParts().targets.find((t) => t.row <= row && row < t.row + (t.height || 1) && t.col <= col && col < t.col + t.width);
    return target ? target.keys : "";
  }
  function rows() {
    const out = [];
    for (let y = 1; y <= ROWS; ++y) out.push(cellText(1, y, COLUMNS));
    return out;
  }
  function colours() {
    const out = [];
    for (let y = 0; y < ROWS; ++y) {
      const line = [];
      for (let x = 0; x < COLUMNS; ++x) line.push(cells[2 * (y * COLUMNS + x) + 1] & 143);
      out.push(line);
    }
    return out;
  }

  // The page's own screens (and the time before the first) have no parts: nothing on them is a
  // target, so their account is empty.
  const NO_PARTS = Object.freeze({ lights: [], swatches: [], fields: [], choices: [], prompts: [], targets: [] });
  function currentParts() { return parts || ownParts || NO_PARTS; }

  const screen = {
    COLUMNS, ROWS, CELL_W, CELL_H, PALETTE, canvas, context, cursor, ready,
    shownYet: false,
    drawAll, present, showMessage, glyph, cellGlyph, cellText, cellColour, keysAt, rows, colours,
    parts: () => parts,  // null on the page's own screens
    currentParts,
    onShown(listener) { shownListeners.push(listener); },
  };
  Q.screen = screen;
})(window.quendarModules = window.quendarModules || {});
