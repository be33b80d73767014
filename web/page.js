// The page around the game: it draws the screen model on the canvas in the PC's font and colours,
// turns key events, clicks and taps into the bytes and keys the game reads, plays tones through Web
// Audio, keeps the game's files in the browser's storage, lets one tab at a time run the game, and
// offers the test interface window.quendar. The game's own side of each call is
// src/platform/web/web_backend.cpp.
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

  // The 16 PC colours.
  const PALETTE = [
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
  ];

  const params = new URLSearchParams(window.location.search);
  const options = { silent: params.has("silent"), patterns: params.has("patterns") };

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const typing = document.getElementById("typing");
  const touchKeys = document.getElementById("touch-keys");

  // ---- The screen as last shown: a character and an attribute a cell, and the cursor ----
  const cells = new Uint8Array(2 * COLUMNS * ROWS);
  function blank() {  // every cell a blank in light grey, as a cleared PC screen
    for (let i = 0; i < cells.length; i += 2) { cells[i] = 32; cells[i + 1] = 7; }
  }
  blank();
  const clickKeys = new Int16Array(COLUMNS * ROWS).fill(-1);  // the key a click on each cell is, or -1
  const cursor = { x: 1, y: 1, visible: false };
  let cursorPhase = true;
  let textPhase = true;
  let exitStatus = null;
  let gameRunning = false;

  // ---- The font: one strip of 256 glyphs for each colour, drawn once ----
  const atlas = document.createElement("canvas");
  atlas.width = 256 * CELL_W;
  atlas.height = 16 * CELL_H;
  (function drawAtlas() {
    const rows = Uint8Array.from(atob(QUENDAR_FONT), (c) => c.charCodeAt(0));
    const ink = atlas.getContext("2d");
    const image = ink.createImageData(atlas.width, atlas.height);
    for (let colour = 0; colour < 16; ++colour) {
      const rgb = parseInt(PALETTE[colour].slice(1), 16);
      for (let code = 0; code < 256; ++code) {
        for (let y = 0; y < CELL_H; ++y) {
          const bits = rows[code * CELL_H + y];
          for (let x = 0; x < CELL_W; ++x) {
            if (!(bits & (0x80 >> x))) continue;
            const at = 4 * ((colour * CELL_H + y) * atlas.width + code * CELL_W + x);
            image.data[at] = rgb >> 16;
            image.data[at + 1] = (rgb >> 8) & 255;
            image.data[at + 2] = rgb & 255;
            image.data[at + 3] = 255;
          }
        }
      }
    }
    ink.putImageData(image, 0, 0);
  })();

  function drawCell(x, y) {  // x, y from 0
    const i = 2 * (y * COLUMNS + x);
    const ch = cells[i];
    const attr = cells[i + 1];
    context.fillStyle = "#000";
    context.fillRect(x * CELL_W, y * CELL_H, CELL_W, CELL_H);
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
  let parts = null;  // the screen's parts as the game's JSON (web_backend.cpp), when it last sent them
  function present(fresh, clicks, col, row, visible, freshParts) {
    if (freshParts !== null) parts = freshParts;
    clickKeys.set(clicks);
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
    clickKeys.fill(-1);
    parts = null;
    drawAll();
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

  // ---- Scaling: the largest whole number of device pixels a font pixel that fits ----
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const travel = document.getElementById("travel");  // travel.js's panel, under the screen
    const spare = (touchKeys.hidden ? 0 : touchKeys.offsetHeight) + (travel ? travel.offsetHeight : 0);
    const width = window.innerWidth * ratio;
    const height = Math.max(1, window.innerHeight - spare) * ratio;
    let scale = Math.min(width / canvas.width, height / canvas.height);
    if (scale >= 1) scale = Math.floor(scale);
    canvas.style.width = (canvas.width * scale) / ratio + "px";
    canvas.style.height = (canvas.height * scale) / ratio + "px";
  }
  window.addEventListener("resize", fit);

  // ---- Sound: one square-wave oscillator, started by the first key or tap ----
  let audio = null;
  let gain = null;
  let oscillator = null;
  function startAudio() {
    if (options.silent || audio) {
      if (audio && audio.state === "suspended") audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    gain = audio.createGain();
    gain.gain.value = 0;
    gain.connect(audio.destination);
    oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.connect(gain);
    oscillator.start();
  }
  function tone(hz) {
    if (!audio) return;
    const now = audio.currentTime;
    gain.gain.cancelScheduledValues(now);
    gain.gain.setValueAtTime(gain.gain.value, now);
    if (hz > 0) {
      oscillator.frequency.setValueAtTime(hz, now);
      gain.gain.linearRampToValueAtTime(VOLUME, now + FADE_S);
    } else {
      gain.gain.linearRampToValueAtTime(0, now + FADE_S);
    }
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
    Enter: "\r", Backspace: "\b", Escape: "\x1b", Tab: "\t",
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
  canvas.addEventListener("pointerdown", (event) => {
    startAudio();
    if (exitStatus !== null) {
      restart();
      return;
    }
    const cell = cellAt(event.clientX, event.clientY);
    if (!cell || !gameRunning) return;
    const key = clickKeys[(cell.y - 1) * COLUMNS + cell.x - 1];
    tapForKeyboard = key < 0 && event.pointerType !== "mouse";
    if (key >= 0) {
      event.preventDefault();
      send(String.fromCharCode(key));
    }
  });
  // A tap that presses nothing brings up the device's keyboard for typed text: focused once the tap
  // is over, so that nothing the tap does afterwards takes the focus away again.
  let tapForKeyboard = false;
  canvas.addEventListener("click", () => {
    if (tapForKeyboard) typing.focus();
    tapForKeyboard = false;
  });

  const touch = window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  touchKeys.hidden = !touch;
  for (const button of touchKeys.querySelectorAll("button")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();  // the focus stays where it is, the device's keyboard with it
      startAudio();
      send(button.dataset.bytes);
    });
  }

  // ---- The end of the game, and starting again ----
  function restart() {
    window.location.reload();
  }

  // ---- The test interface ----
  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });
  function firstScreen() {
    if (readyResolve) {
      performance.mark("quendar-first-screen");
      readyResolve();
      readyResolve = null;
    }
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
    parts() { return parts === null ? null : JSON.parse(parts); },
  };

  // ---- Storage and the one tab that runs the game ----
  // The game waits (a run dependency) until this tab holds the lock, its folder has been read back
  // from IndexedDB, and the rules have arrived. Saves need nothing from the page: the file layer
  // flushes every save to the disk, and the runtime's flush of a file in the IndexedDB folder writes
  // the folder back to the store before the game goes on.
  function holdTheGame(start) {
    if (navigator.locks) {
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (lock) {
          start();
          return new Promise(() => {});  // held as long as the tab lives
        }
        // A tab being reloaded lets go of the game a moment after this one asks: the message shows
        // only when the game has not come by then.
        let granted = false;
        setTimeout(() => { if (!granted) anotherTab(); }, 250);
        return navigator.locks.request(LOCK, () => {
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

  function prepare() {
    addRunDependency("quendar-storage");
    const rules = fetch(RULES).then((answer) => (answer.ok ? answer.arrayBuffer() : null)).catch(() => null);
    holdTheGame(() => {
      FS.mkdir(GAME_DIR);
      FS.mount(IDBFS, {}, GAME_DIR);
      FS.syncfs(true, (error) => {
        if (error) console.warn("quendar: the saved files could not be read back", error);
        rules.then((bytes) => {
          FS.mkdir(PAGE_DIR);
          if (bytes) FS.writeFile(PAGE_DIR + "/" + RULES, new Uint8Array(bytes));
          FS.chdir(GAME_DIR);
          removeRunDependency("quendar-storage");
        });
      });
    });
  }

  // ---- The module: what the game calls ----
  window.Module = {
    preRun: [prepare],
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

  fit();
  drawAll();
})();
