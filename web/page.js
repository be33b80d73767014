// The page around the game: it draws the screen model on the canvas in the PC's font and colours,
// turns key events, clicks and taps into the bytes and keys the game reads, plays tones through Web
// Audio, keeps the game's files in the browser's storage, lets one tab at a time run the game, and
// offers the test interface window.quendar. It scales the screen to any window, and on a touch
// screen too small for the canvas's lights it lays out what the screen shows as buttons and text
// instead; the same layout, unseen beside the canvas, is what a screen reader reads. The game's own
// side of each call is src/platform/web/web_backend.cpp.
"use strict";

(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELL_W = 8;
  const CELL_H = 16;
  const GAME_DIR = "/quendar";      // the game's folder, kept in IndexedDB
  const PAGE_DIR = "/page";         // the files served with the page, never stored: the game's
                                    // installed copies (web_backend.cpp looks for them here)
  const RULES = "rules.txt";
  const LOCK = "quendar-game";      // held by the one tab that runs the game
  const CURSOR_BLINK_MS = 229;      // the PC's cursor: 8 frames on, 8 off at 70 Hz
  const TEXT_BLINK_MS = 457;        // blinking text: 16 frames on, 16 off
  const VOLUME = 0.06;
  const FADE_S = 0.003;             // each edge of a tone, so that nothing clicks
  const MOST_DRAWN = 6;             // the largest scale the canvas is drawn at (device pixels a font
                                    // pixel); larger screens stretch it by less than a sixth
  const TOUCH_TARGET = 44;          // CSS px: the smallest side of a target on a touch screen
  const KEYS_H = 64;                // CSS px: the row of touch buttons under the canvas
  const LINE_H = 28;                // CSS px: each line placed under the canvas (page.css's #under > *),
  const COARSE_LINE_H = 48;         // and on a touch screen, where its controls are a finger's size

  // The 16 PC colours.
  const PALETTE = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
  ];

  // The WebAssembly compiled while it downloads (index.html has asked for it first), handed to the
  // runtime when it asks for its instance.
  const compiled = (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("quendar.wasm"))
    : Promise.reject(new Error("no streaming compile")))
    .catch(() => fetch("quendar.wasm").then((answer) => answer.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

  const params = new URLSearchParams(window.location.search);
  const options = { silent: params.has("silent"), patterns: params.has("patterns") };

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const typing = document.getElementById("typing");
  const touchKeys = document.getElementById("touch-keys");
  const view = document.getElementById("view");
  const news = document.getElementById("news");
  const under = document.getElementById("under");  // the extensions' lines under the screen

  // ---- The screen as last shown: a character and an attribute a cell, and the cursor ----
  const cells = new Uint8Array(2 * COLUMNS * ROWS);
  function blank() {  // every cell a blank in light grey, as a cleared PC screen
    for (let i = 0; i < cells.length; i += 2) { cells[i] = 32; cells[i + 1] = 7; }
  }
  blank();
  const cursor = { x: 1, y: 1, visible: false };
  let cursorPhase = true;
  let textPhase = true;
  let exitStatus = null;
  let gameRunning = false;

  // ---- The font: one strip of 256 glyphs for each colour, each drawn when first needed ----
  // The glyphs are set once in white, pixel by pixel; a colour's strip is that strip inked over.
  const atlas = document.createElement("canvas");
  atlas.width = 256 * CELL_W;
  atlas.height = 16 * CELL_H;
  const atlasInk = atlas.getContext("2d");
  const inked = new Uint8Array(16);  // the colours whose strip is drawn
  let whiteGlyphs = null;
  function inkStrip(colour) {
    if (whiteGlyphs === null) {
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
  // lights, swatches, fields, choices, prompts and click targets; null on the page's own screens.
  let parts = null;
  function present(fresh, col, row, visible, freshParts) {
    if (freshParts !== null) parts = JSON.parse(freshParts);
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

  // A screen the page writes itself (another tab has the game; the game has ended).
  function showMessage(lines) {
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
    drawAll();
    screenShown();
    firstScreen();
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

  // ---- Scaling and the layout ----
  // The screen fills the window's limiting side. Where a whole number of device pixels a font pixel
  // fills at least 90% of it, that whole scale is used, every glyph exact. Otherwise the canvas is
  // drawn at the next whole scale up and shown a little smaller, in one smooth step down, so that
  // glyph edges stay sharp; past MOST_DRAWN it is drawn at the whole scale below and stretched, pixel
  // for pixel, by less than a sixth. On a touch screen where a light would be smaller than a finger's
  // target, the touch layout takes the canvas's place.
  const coarsePointer = window.matchMedia("(pointer: coarse)");
  const touchCapable = coarsePointer.matches || navigator.maxTouchPoints > 0;
  let drawnScale = 0;       // device pixels a font pixel in the canvas's own store
  let shownYet = false;     // a screen has been drawn (before that the canvas is black, as it starts)
  let touchLayout = false;  // the touch layout shows instead of the canvas
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    // Under the canvas: the ENTER, SPACE and . buttons on a touch screen, then the lines the page's
    // extensions placed there.
    const keysHeight = touchCapable ? KEYS_H : 0;
    document.body.classList.toggle("coarse", coarsePointer.matches);
    const linesHeight = (coarsePointer.matches ? COARSE_LINE_H : LINE_H) * under.children.length;
    const room = Math.max(1, window.innerHeight - keysHeight - linesHeight);
    const shown = Math.min((window.innerWidth * ratio) / 640, (room * ratio) / 400);
    const wasTouch = touchLayout;
    touchLayout = coarsePointer.matches && (CELL_H * shown) / ratio < TOUCH_TARGET;
    document.body.classList.toggle("touch", touchLayout);
    touchKeys.hidden = !touchCapable || touchLayout;
    if (touchLayout !== wasTouch) renderView();
    if (touchLayout) {
      under.style.top = "";
      return;
    }

    // The share of the window's limiting side a whole scale fills is what counts, the room under
    // the canvas included.
    const limit = Math.min((window.innerWidth * ratio) / 640, (window.innerHeight * ratio) / 400);
    const whole = Math.floor(shown + 1e-6);
    let used = shown;
    let drawn;
    if (whole >= 1 && whole >= 0.9 * limit) {
      used = whole;
      drawn = whole;
    } else if (shown <= MOST_DRAWN) {
      drawn = Math.max(1, Math.ceil(shown));
    } else {
      drawn = whole;
    }
    if (drawn !== drawnScale) {
      drawnScale = drawn;
      canvas.width = 640 * drawn;
      canvas.height = 400 * drawn;
      context.setTransform(drawn, 0, 0, drawn, 0, 0);
      context.imageSmoothingEnabled = false;
      if (shownYet) drawAll();
    }
    // In device pixels, on whole device pixels, centred in what the buttons and the lines leave.
    const width = Math.round(640 * used);
    const height = Math.round(400 * used);
    const left = Math.floor((window.innerWidth * ratio - width) / 2);
    const top = Math.max(0, Math.floor((room * ratio - height) / 2));
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    canvas.style.left = left / ratio + "px";
    canvas.style.top = top / ratio + "px";
    canvas.style.imageRendering = used >= drawn ? "pixelated" : "auto";
    touchKeys.style.top = (top + height) / ratio + "px";
    under.style.top = (top + height) / ratio + (touchKeys.hidden ? 0 : keysHeight) + "px";
  }
  window.addEventListener("resize", fit);
  coarsePointer.addEventListener("change", fit);

  // ---- Sound: one square-wave oscillator, started by the first key or tap ----
  // The page keeps the level it last asked for and works out where a fade stands itself: a gain read
  // back from the browser is not to be trusted once its schedule has been cancelled (one browser
  // then reads 1, and the next tone would start from full volume).
  let audio = null;
  let gain = null;
  let oscillator = null;
  let fade = { from: 0, to: 0, start: 0, end: 0 };
  function levelAt(time) {
    if (time >= fade.end) return fade.to;
    if (time <= fade.start) return fade.from;
    return fade.from + ((fade.to - fade.from) * (time - fade.start)) / (fade.end - fade.start);
  }
  function startAudio() {
    if (options.silent || audio) {
      // A context being closed by a reload refuses to resume: nothing to do then.
      if (audio && audio.state === "suspended") audio.resume().catch(() => {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    gain = audio.createGain();
    gain.gain.value = 0;
    gain.gain.setValueAtTime(0, 0);
    gain.connect(audio.destination);
    oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.connect(gain);
    oscillator.start();
  }
  function tone(hz) {
    if (!audio) return;
    const now = audio.currentTime;
    const from = levelAt(now);
    const to = hz > 0 ? VOLUME : 0;
    gain.gain.cancelScheduledValues(now);
    gain.gain.setValueAtTime(from, now);
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, now);
    gain.gain.linearRampToValueAtTime(to, now + FADE_S);
    fade = { from, to, start: now, end: now + FADE_S };
  }

  // ---- Input: key events as a terminal's bytes, clicks as the keys they stand for ----
  // Queued for the game, which takes them when it looks for keys; a game waiting for one is woken.
  const encoder = new TextEncoder();
  let queued = new Uint8Array(0);
  let keyWaiter = null;
  function send(bytes) {
    if (exitStatus !== null) {
      if (bytes === "\r") restart();
      return;
    }
    if (!gameRunning || bytes.length === 0) return;
    const more = encoder.encode(bytes);
    const all = new Uint8Array(queued.length + more.length);
    all.set(queued);
    all.set(more, queued.length);
    queued = all;
    if (keyWaiter) {
      const resolve = keyWaiter;
      keyWaiter = null;
      resolve();
    }
  }
  function take(size) {
    const bytes = queued.subarray(0, size);
    queued = queued.subarray(bytes.length);
    return bytes;
  }

  // What a terminal sends for the keys that are not characters. F5, F11 and F12 stay the browser's.
  const NAMED = {
    Enter: "\r", Backspace: "\b", Escape: "\x1b",
    ArrowUp: "\x1b[A", ArrowDown: "\x1b[B", ArrowRight: "\x1b[C", ArrowLeft: "\x1b[D",
    Home: "\x1b[H", End: "\x1b[F", PageUp: "\x1b[5~", PageDown: "\x1b[6~",
    Insert: "\x1b[2~", Delete: "\x1b[3~",
    F1: "\x1bOP", F2: "\x1bOQ", F3: "\x1bOR", F4: "\x1bOS", F6: "\x1b[17~", F7: "\x1b[18~",
    F8: "\x1b[19~", F9: "\x1b[20~", F10: "\x1b[21~",
  };
  function bytesOf(event) {
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return null;  // the browser's
    if (Object.prototype.hasOwnProperty.call(NAMED, event.key)) return NAMED[event.key];
    if ([...event.key].length === 1) return event.key;
    return null;
  }
  function onKeyDown(event) {
    startAudio();
    if (event.isComposing) return;
    const bytes = bytesOf(event);
    if (bytes === null) return;
    event.preventDefault();
    send(bytes);
  }
  document.addEventListener("keydown", onKeyDown);

  // The device's keyboard types into a hidden field; what it types is sent on and the field emptied.
  typing.addEventListener("input", () => {
    const text = typing.value;
    typing.value = "";
    send(text.replace(/\n/g, "\r"));
  });

  function cellAt(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((clientX - box.left) / box.width) * COLUMNS) + 1;
    const y = Math.floor(((clientY - box.top) / box.height) * ROWS) + 1;
    return x >= 1 && x <= COLUMNS && y >= 1 && y <= ROWS ? { x, y } : null;
  }
  // The keys a click on the cell stands for: those of the game's target there, if any.
  function keysAt(x, y) {
    const target = currentParts().targets.find((t) => t.row <= y && y < t.row + (t.height || 1) && t.col <= x && x < t.col + t.width);
    return target ? target.keys : "";
  }
  canvas.addEventListener("pointerdown", (event) => {
    startAudio();
    if (exitStatus !== null) {
      restart();
      return;
    }
    const cell = cellAt(event.clientX, event.clientY);
    if (!cell || !gameRunning) return;
    const keys = keysAt(cell.x, cell.y);
    tapForKeyboard = keys === "" && event.pointerType !== "mouse";
    if (keys !== "") {
      event.preventDefault();
      send(keys);
    }
  });
  // A tap that presses nothing brings up the device's keyboard for typed text: focused once the tap
  // is over, so that nothing the tap does afterwards takes the focus away again.
  let tapForKeyboard = false;
  canvas.addEventListener("click", () => {
    if (tapForKeyboard) typing.focus();
    tapForKeyboard = false;
  });

  for (const button of touchKeys.querySelectorAll("button")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();  // the focus stays where it is, the device's keyboard with it
      startAudio();
      send(button.dataset.bytes);
    });
  }

  // ---- The touch layout, and what a screen reader reads ----
  // Both are one HTML rendering of what the screen shows, made from the game's own account of it
  // (parts: its lights, fields, choices, prompts and click targets): out of sight beside the canvas
  // for a screen reader, in the canvas's place on a small touch screen. It is made again after each
  // screen, so that it follows the game key by key. Its buttons send the keys their cells stand for;
  // they never take the keyboard's focus, which stays with the page (and with the typing field while
  // a name or a title is typed).
  const KEY_NAMES = { "\r": "ENTER", " ": "SPACE", "\b": "BACKSPACE", "\x1b": "ESC", ".": "." };
  let viewQueued = false;
  const screenListeners = [];  // the extensions' (quendarPage.onScreen)
  let lastNews = null;  // the fields and messages as last told

  function screenShown() {
    if (viewQueued) return;
    viewQueued = true;
    queueMicrotask(() => {
      viewQueued = false;
      renderView();
      tellNews();
      for (const listener of screenListeners) listener();
    });
  }

  function cellText(col, row, width) {  // from 1; the screen's glyphs
    let text = "";
    for (let x = col; x < col + width && x <= COLUMNS; ++x) text += glyph(cells[2 * ((row - 1) * COLUMNS + x - 1)]);
    return text;
  }
  function cellColour(col, row) { return cells[2 * ((row - 1) * COLUMNS + col - 1) + 1] & 15; }
  function keyName(keys) { return KEY_NAMES[keys] || keys.toUpperCase(); }

  // The page's own screens (and the time before the first) have no parts: nothing on them is a
  // target, so their account is empty.
  const NO_PARTS = Object.freeze({ lights: [], swatches: [], fields: [], choices: [], prompts: [], targets: [] });
  function currentParts() { return parts || NO_PARTS; }

  // Contrast: black or white on a light, whichever reads better.
  function luminance(hex) {
    const channel = (at) => {
      const c = parseInt(hex.slice(at, at + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  }
  function inkOn(hex) { return (luminance(hex) + 0.05) / 0.05 >= 1.05 / (luminance(hex) + 0.05) ? "#000" : "#fff"; }

  function keyButton(keys, label, className) {
    const button = document.createElement("button");
    button.type = "button";
    button.tabIndex = -1;
    button.dataset.keys = keys;
    button.className = className || "key";
    button.textContent = label;
    return button;
  }

  function lightName(light) { return `${light.label}, ${light.state === 0 ? "off" : "colour " + light.state}`; }

  function lightsGrid(lights) {
    const grid = document.createElement("div");
    grid.className = "lights";
    grid.setAttribute("role", "grid");
    grid.setAttribute("aria-label", "Lights");
    const sorted = [...lights].sort((a, b) => a.row - b.row || a.col - b.col);
    for (const screenRow of new Set(sorted.map((light) => light.row))) {  // a row of the grid for each row of lights
      const row = document.createElement("div");
      row.setAttribute("role", "row");
      for (const light of sorted.filter((l) => l.row === screenRow)) {
        const cell = document.createElement("div");
        cell.setAttribute("role", "gridcell");
        const colour = PALETTE[cellColour(light.col, light.row)];
        const shown = options.patterns ? cellText(light.col, light.row, light.width) : light.label;
        const button = keyButton(light.label, shown, "light");
        button.setAttribute("aria-label", lightName(light));
        button.dataset.state = light.state;
        button.style.background = colour;
        button.style.color = inkOn(colour);
        cell.append(button);
        row.append(cell);
      }
      grid.append(row);
    }
    return grid;
  }

  // The text of a run of cells, for a line of the layout: runs of spaces as one, the frame's lines
  // left out.
  function appendText(line, col, row, width) {
    let text = "";
    const flush = () => {  // columns apart (four spaces and more) stay apart
      for (const part of text.split(/ {4,}/)) {
        if (part.trim() === "") continue;
        const span = document.createElement("span");
        span.textContent = part.trim().replace(/ +/g, " ");
        line.append(span);
      }
      text = "";
    };
    for (let x = col; x < col + width; ++x) {
      const ch = glyph(cells[2 * ((row - 1) * COLUMNS + x - 1)]);
      if (ch >= "\u2500" && ch <= "\u257f") {
        text += " ";
      } else {
        text += ch;
      }
    }
    flush();
  }

  function renderView() {
    const p = currentParts();
    const taken = new Uint8Array(COLUMNS * ROWS);  // cells already laid out
    const take = (col, row, width, height = 1) => {
      for (let y = row; y < row + height && y <= ROWS; ++y)
        for (let x = col; x < col + width && x <= COLUMNS; ++x) taken[(y - 1) * COLUMNS + x - 1] = 1;
    };
    // Each row's interactive pieces, by column: choices, prompts and the other targets.
    const pieces = Array.from({ length: ROWS + 1 }, () => []);
    // Each colour swatch as a small box of its colour.
    for (const swatch of p.swatches) {
      const node = document.createElement("span");
      node.className = "swatch";
      node.setAttribute("aria-hidden", "true");
      node.style.background = PALETTE[cellColour(swatch.col, swatch.row)];
      pieces[swatch.row].push({ col: swatch.col, width: swatch.width, kind: "swatch", node });
    }
    for (const choice of p.choices) {
      pieces[choice.row].push({ col: choice.col, width: choice.width, kind: "choice", node: keyButton(choice.keys, choice.text.trim(), "wide") });
    }
    let entry = false;
    for (const prompt of p.prompts) {
      const node = document.createElement("span");
      node.className = "line";
      if (prompt.entry) {
        // A name or a title being typed: what has been typed so far, and the keys that end or mend
        // it; the device's keyboard types into the typing field under the layout.
        entry = true;
        const typed = document.createElement("span");
        typed.className = "typed";
        typed.textContent = cellText(prompt.col, prompt.row, prompt.width).trimEnd() || "\u00a0";
        node.append(typed, keyButton("\r", "ENTER"), keyButton("\b", "BACKSPACE"));
      } else {
        node.append(prompt.text.trim().replace(/ +/g, " "));
        for (const key of [...prompt.keys]) node.append(keyButton(key, keyName(key)));
      }
      pieces[prompt.row].push({ col: prompt.col, width: prompt.width, kind: "prompt", node });
    }
    const lightCells = new Set(p.lights.map((light) => (light.row - 1) * COLUMNS + light.col - 1));
    for (let row = 1; row <= ROWS; ++row) for (const piece of pieces[row]) take(piece.col, row, piece.width);
    for (const target of p.targets) {
      if (lightCells.has((target.row - 1) * COLUMNS + target.col - 1)) continue;
      if (taken[(target.row - 1) * COLUMNS + target.col - 1]) continue;
      const text = cellText(target.col, target.row, target.width).trim();
      pieces[target.row].push({ col: target.col, width: target.width, kind: "target",
                                node: keyButton(target.keys, text.length > 1 ? text.replace(/ +/g, " ") : keyName(target.keys)) });
      take(target.col, target.row, target.width, target.height);
    }

    const out = document.createDocumentFragment();
    let grid = null;
    let gridTop = ROWS + 1;
    if (p.lights.length > 0) {
      // The lights' grid as one block where the first row of lights stands; the frame around them is
      // drawing, which the lines leave out.
      for (const light of p.lights) take(light.col, light.row, light.width);
      gridTop = Math.min(...p.lights.map((l) => l.row));
      grid = lightsGrid(p.lights);
    }
    let list = null;
    for (let row = 1; row <= ROWS; ++row) {
      if (grid && row === gridTop) out.append(grid);
      const rowPieces = pieces[row].sort((a, b) => a.col - b.col);
      if (rowPieces.length === 1 && rowPieces[0].kind === "choice") {
        if (!list) {
          list = document.createElement("ul");
          out.append(list);
        }
        const item = document.createElement("li");
        item.append(rowPieces[0].node);
        list.append(item);
        continue;
      }
      const line = document.createElement("p");
      line.className = "line";
      let col = 1;
      const textUpTo = (end) => {  // the row's cells from col up to end (excluded) not laid out
        let start = col;
        for (let x = col; x <= end; ++x) {
          if (x === end || taken[(row - 1) * COLUMNS + x - 1]) {
            if (x > start) appendText(line, start, row, x - start);
            start = x + 1;
          }
        }
        col = end;
      };
      for (const piece of rowPieces) {
        textUpTo(piece.col);
        line.append(piece.node);
        col = piece.col + piece.width;
      }
      textUpTo(COLUMNS + 1);
      if (line.children.length > 0 || line.textContent.trim() !== "") {
        list = null;
        out.append(line);
      }
    }
    if (grid && gridTop > ROWS) out.append(grid);
    view.replaceChildren(out);
    view.classList.toggle("board", grid !== null);
    const wasEntry = document.body.classList.contains("entry");
    document.body.classList.toggle("entry", entry);
    if (touchLayout && entry && !wasEntry) typing.focus();  // the device's keyboard, where it may come unasked
    if (touchLayout && wasEntry && !entry && document.activeElement === typing) typing.blur();
  }

  // The polite live region: what changed since the last screen, in the fields and the messages.
  function tellNews() {
    const now = {};
    for (const field of (parts && parts.fields) || []) {
      const text = field.value !== undefined ? String(field.value) : field.text.trim();  // a row of marks: its count
      const key = field.name === "message" ? `message ${field.row}` : field.name;
      now[key] = field.label === "" ? text : `${field.label}: ${text}`;
    }
    const said = [];
    for (const [key, text] of Object.entries(now)) {
      if (text.replace(/^[^:]*: ?/, "") === "" && !key.startsWith("message")) continue;
      if (lastNews === null || lastNews[key] !== text) if (text !== "") said.push(text);
    }
    lastNews = now;
    if (said.length > 0) news.textContent = said.join(". ");
  }

  view.addEventListener("pointerdown", (event) => {
    const button = event.target.closest("[data-keys]");
    if (!button) return;
    event.preventDefault();  // the focus stays where it is, the device's keyboard with it
    startAudio();
    send(button.dataset.keys);
  });
  // A click with no pointer behind it: a screen reader's or the keyboard's activation.
  view.addEventListener("click", (event) => {
    const button = event.target.closest("[data-keys]");
    if (!button || event.detail !== 0) return;
    startAudio();
    send(button.dataset.keys);
  });

  // Every place on view that a click or a tap turns into keys, in CSS px of the viewport.
  function targets() {
    const out = [];
    const add = (keys, box) => {
      if (box.width > 0 && box.height > 0) out.push({ keys, x: box.x, y: box.y, width: box.width, height: box.height });
    };
    if (touchLayout) {
      for (const button of view.querySelectorAll("[data-keys]")) add(button.dataset.keys, button.getBoundingClientRect());
    } else if (gameRunning) {
      for (const target of currentParts().targets) {
        const first = window.quendar.cellRect(target.col, target.row);
        add(target.keys, { x: first.x, y: first.y, width: first.width * target.width, height: first.height * (target.height || 1) });
      }
    }
    if (!touchKeys.hidden && gameRunning)
      for (const button of touchKeys.querySelectorAll("button")) add(button.dataset.bytes, button.getBoundingClientRect());
    return out;
  }

  // ---- Leaving the page in the middle of something ----
  // A game, a design or an entry under way is lost by a reload or a closed tab: the browser asks
  // first. Its question is its own; the page can only ask for it.
  function underWay() {
    return gameRunning && parts !== null && (parts.lights.length > 0 || parts.prompts.some((prompt) => prompt.entry));
  }
  window.addEventListener("beforeunload", (event) => {
    if (!underWay()) return;
    event.preventDefault();
    event.returnValue = "";
  });

  // ---- The end of the game, and starting again ----
  function restart() {
    window.location.reload();
  }

  // ---- The test interface ----
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });
  function firstScreen() {
    shownYet = true;
    if (readyResolve) {
      performance.mark("quendar-first-screen");
      readyResolve();
      readyResolve = null;
      setTimeout(keepForOffline, 0);
    }
  }

  // The service worker that keeps the page's files for a start with no network, asked for once the
  // first screen is up, so that it takes nothing from it.
  function keepForOffline() {
    if (!("serviceWorker" in navigator) || window.location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("quendar: the page is not kept for offline use:", error.message));
  }
  function glyph(code) {
    if (code === 0 || code === 32 || code === 255) return " ";
    return String.fromCodePoint(QUENDAR_UNICODE[code]);
  }
  window.quendar = {
    ready,
    rows() {
      const out = [];
      for (let y = 0; y < ROWS; ++y) {
        let line = "";
        for (let x = 0; x < COLUMNS; ++x) line += glyph(cells[2 * (y * COLUMNS + x)]);
        out.push(line);
      }
      return out;
    },
    colours() {
      const out = [];
      for (let y = 0; y < ROWS; ++y) {
        const line = [];
        for (let x = 0; x < COLUMNS; ++x) line.push(cells[2 * (y * COLUMNS + x) + 1] & 143);
        out.push(line);
      }
      return out;
    },
    cursor() { return { x: cursor.x, y: cursor.y, visible: cursor.visible }; },
    cellRect(x, y) {
      const box = canvas.getBoundingClientRect();
      const width = box.width / COLUMNS;
      const height = box.height / ROWS;
      return { x: box.left + (x - 1) * width, y: box.top + (y - 1) * height, width, height };
    },
    exited() { return exitStatus; },
    parts() { return parts === null ? null : JSON.parse(JSON.stringify(parts)); },
    targets,
  };

  // What scripts loaded after this one may use to extend the page: work to be done before the game
  // starts (a function given the runtime's file system, returning a promise or nothing), keys to
  // send as the player's, the account of the screen shown, a function called after each screen once
  // the game has stopped to wait (for a key or for time: the game's state is then as that screen
  // left it), and a line of their own under the screen (under the touch layout where that shows),
  // for which the canvas leaves room.
  const beforeStart = [];
  window.quendarPage = {
    beforeStart(work) { beforeStart.push(work); },
    send,
    parts: () => currentParts(),
    onScreen(listener) { screenListeners.push(listener); },
    place(line) {
      under.append(line);
      fit();
    },
  };

  // ---- Storage and the one tab that runs the game ----
  // The game waits (a run dependency) until this tab holds the lock, its folder has been read back
  // from IndexedDB, and the rules have arrived. Saves need nothing from the page: the file layer
  // flushes every save to the disk, and the runtime's flush of a file in the IndexedDB folder writes
  // the folder back to the store before the game goes on.
  function holdTheGame(start) {
    if (navigator.locks) {
      // The first ask is index.html's, made before anything else loads (this one where it made none):
      // the lock if it was free, and the end of the ask. A lock is held as long as the tab lives.
      const firstAsk = window.quendarFirstAsk || new Promise((answer) => {
        navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => new Promise((end) => answer({ lock, end })));
      });
      firstAsk.then(({ lock, end }) => {
        if (lock) {
          start();
          return;
        }
        end();
        // A tab being reloaded lets go of the game a moment after this one asks: the message shows
        // only when the game has not come by then.
        let granted = false;
        setTimeout(() => { if (!granted) anotherTab(); }, 250);
        navigator.locks.request(LOCK, () => {
          granted = true;
          start();
          return new Promise(() => {});
        });
      });
      return;
    }
    // Without the Web Locks API: a tab that runs the game answers the others on a channel.
    const channel = new BroadcastChannel(LOCK);
    let taken = false;
    channel.onmessage = (message) => {
      if (message.data === "who" && gameRunning) channel.postMessage("mine");
      if (message.data === "mine") taken = true;
    };
    channel.postMessage("who");
    setTimeout(() => (taken ? anotherTab() : start()), 300);
  }

  function anotherTab() {
    showMessage([
      [11, 14, "DELUXE QUENDAR is open in another tab of this browser."],
      [13, 7, "Play it there, or close that tab: the game then starts here."],
    ]);
  }

  // Asked for at once, while the game's code still loads: the rules and the game's lock (index.html
  // has asked for the lock already, and opened the store of the game's files, so that the browser has
  // it at hand when the runtime reads it).
  const rules = fetch(RULES).then((answer) => (answer.ok ? answer.arrayBuffer() : null)).catch(() => null);
  const held = new Promise((resolve) => holdTheGame(resolve));

  function prepare() {
    addRunDependency("quendar-storage");
    held.then(() => {
      FS.mkdir(GAME_DIR);
      FS.mount(IDBFS, {}, GAME_DIR);
      FS.syncfs(true, (error) => {
        if (error) console.warn("quendar: the saved files could not be read back", error);
        rules.then((bytes) => {
          FS.mkdir(PAGE_DIR);
          if (bytes) FS.writeFile(PAGE_DIR + "/" + RULES, new Uint8Array(bytes));
          FS.chdir(GAME_DIR);
          Promise.all(beforeStart.map((work) => work(FS)))
            .catch((error) => console.warn("quendar: an extension of the page failed:", error))
            .then(() => removeRunDependency("quendar-storage"));
        });
      });
    });
  }

  // ---- The module: what the game calls ----
  window.Module = {
    preRun: [prepare],
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance))
        .catch((error) => console.warn("quendar: the game could not be loaded:", error));
      return {};
    },
    onRuntimeInitialized() {
      gameRunning = true;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    quendarOptions: options,
    quendarPresent: present,
    quendarTake: take,
    quendarKeyArrives() {
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    quendarTone: tone,
    quendarEnded(status) {
      exitStatus = status;
      gameRunning = false;
      tone(0);
      showMessage([
        [11, 7, "DELUXE QUENDAR has ended."],
        [13, 7, "Press ENTER, or click or tap here, to play again."],
      ]);
      return new Promise(() => {});  // this game is over: it never resumes
    },
  };

  fit();  // the canvas starts black, as the blank screen is: nothing to draw until the game shows one
})();
