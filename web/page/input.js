// The player's input for the game: key events as a terminal's bytes, the device's keyboard through
// the typing field, clicks on the canvas and the touch buttons as the keys they stand for, queued
// for the game until it takes them. The touch layout's own buttons are layout.js's.
"use strict";

(function (Q) {
  const { canvas, COLUMNS, ROWS } = Q.screen;
  const typing = document.getElementById("typing");

  // Queued for the game, which takes them when it looks for keys; a game waiting for one is woken.
  const encoder = new TextEncoder();
  let queued = new Uint8Array(0);
  let keyWaiter = null;
  function send(bytes) {
    const game = Q.start.game;
    if (game.exitStatus !== null) {
      if (bytes === "\r") Q.start.restart();
      return;
    }
    if (!game.running || bytes.length === 0) return;
    const more = encoder.encode(bytes);
    const all = new Uint8Array(queued.length + more.length);
    all.set(queued);
    all.set(more, queued.length);
    queued = all;
    Q.reader.keySent();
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
  function keyArrives() {
    return new Promise((resolve) => { keyWaiter = resolve; });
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
    Q.sound.startAudio();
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
  // A click on a cell is the key it stands for: a mouse's at once, as it goes down; a finger's or a
  // pen's once its tap is complete (the click), so that a scroll begun on the canvas presses nothing.
  // A tap that presses nothing brings up the device's keyboard for typed text: focused once the tap
  // is over, so that nothing the tap does afterwards takes the focus away again.
  function pressAt(event) {  // whether a key was sent
    Q.sound.startAudio();
    if (Q.start.game.exitStatus !== null) {
      Q.start.restart();
      return true;
    }
    const cell = cellAt(event.clientX, event.clientY);
    if (!cell || !Q.start.game.running) return false;
    const keys = Q.screen.keysAt(cell.x, cell.y);
    if (keys === "") return false;
    send(keys);
    return true;
  }
  let downType = "mouse";  // the pointer of the last press on the canvas
  canvas.addEventListener("pointerdown", (event) => {
    downType = event.pointerType;
    if (event.pointerType === "mouse" && pressAt(event)) event.preventDefault();
  });
  canvas.addEventListener("click", (event) => {
    if (downType === "mouse") return;
    if (!pressAt(event) && Q.start.game.running) typing.focus();
  });

  // A button sends its keys once tapped or clicked; going down it keeps the focus where it is (the
  // device's keyboard with it).
  function keepFocus(event) {
    if (event.target.closest("button")) event.preventDefault();
  }
  Q.scale.touchKeys.addEventListener("pointerdown", keepFocus);
  Q.scale.touchKeys.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button) return;
    Q.sound.startAudio();
    send(button.dataset.bytes);
  });

  Q.input = { typing, send, take, keyArrives, keepFocus };
})(window.quendarModules);
