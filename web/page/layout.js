// The touch layout, which is also what a screen reader reads: one HTML rendering of what the screen
// shows, made from the game's own account of it (parts: its lights, fields, choices, prompts and
// click targets), out of sight beside the canvas for a screen reader, in the canvas's place on a
// small touch screen. It is made again after each screen, so that it follows the game key by key.
// Its buttons send the keys their cells stand for; they never take the keyboard's focus, which stays
// with the page (and with the typing field while a name or a title is typed).
"use strict";

(function (Q) {
  const { COLUMNS, ROWS, PALETTE, cellText, cellGlyph, cellColour, currentParts } = Q.screen;
  const view = document.getElementById("view");
  const KEY_NAMES = { "\r": "ENTER", " ": "SPACE", "\b": "BACKSPACE", "\x1b": "ESC", ".": "." };

  function keyName(keys) { return KEY_NAMES[keys] || keys.toUpperCase(); }

  // Contrast: black or white on a light, whichever reads better.
  function luminance(hex) {
    const channel = (at) => {
      const c = parseInt(hex.slice(at, at + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  }
  function inkOn(hex) { return (luminance(hex) + 0.05) / 0.05 >= 1.05 / (luminance(hex) + 0.05) ? "#000" : "#fff"; }
  // The screen's colour for text on black, where it reads well enough there (4.5 : 1); else the
  // page's own. Light grey, the screen's plain text, is the page's.
  function textColour(colour) {
    const hex = PALETTE[colour];
    return colour !== 7 && (luminance(hex) + 0.05) / 0.05 >= 4.5 ? hex : "";
  }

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

  function lightButton(light) {
    const colour = PALETTE[cellColour(light.col, light.row)];
    const shown = Q.start.options.patterns ? cellText(light.col, light.row, light.width) : light.label;
    const button = keyButton(light.label, shown, "light");
    button.setAttribute("aria-label", lightName(light));
    button.dataset.state = light.state;
    button.style.background = colour;
    button.style.color = inkOn(colour);
    return button;
  }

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
        cell.append(lightButton(light));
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
    let from = col;  // the column text starts at
    const flush = () => {  // columns apart (four spaces and more) stay apart, each in its colour
      let at = from;
      for (const part of text.split(/( {4,})/)) {
        const start = at + part.length - part.trimStart().length;
        at += part.length;
        if (part.trim() === "") continue;
        const span = document.createElement("span");
        span.textContent = part.trim().replace(/ +/g, " ");
        span.dataset.col = start;
        span.style.color = textColour(cellColour(start, row));
        line.append(span);
      }
      text = "";
    };
    for (let x = col; x < col + width; ++x) {
      const ch = cellGlyph(x, row);
      if (text === "") from = x;
      if (ch >= "\u2500" && ch <= "\u257f") {
        text += " ";
      } else {
        text += ch;
      }
    }
    flush();
  }

  // The cells already laid out, from 1.
  class Taken {
    constructor() { this.cells = new Uint8Array(COLUMNS * ROWS); }
    take(col, row, width, height = 1) {
      for (let y = row; y < row + height && y <= ROWS; ++y)
        for (let x = col; x < col + width && x <= COLUMNS; ++x) this.cells[(y - 1) * COLUMNS + x - 1] = 1;
    }
    has(col, row) { return this.cells[(row - 1) * COLUMNS + col - 1] === 1; }
  }

  // A prompt's line: its text and a button for each key it asks for; or, for a name or a title
  // being typed, what has been typed so far and the keys that end or mend it (the device's keyboard
  // types into the typing field under the layout).
  function promptNode(prompt) {
    const node = document.createElement("span");
    node.className = "line";
    if (prompt.entry) {
      const typed = document.createElement("span");
      typed.className = "typed";
      typed.textContent = cellText(prompt.col, prompt.row, prompt.width).trimEnd() || "\u00a0";
      node.append(typed, keyButton("\r", "ENTER"), keyButton("\b", "BACKSPACE"));
    } else {
      node.append(prompt.text.trim().replace(/ +/g, " "));
      for (const key of [...prompt.keys]) node.append(keyButton(key, keyName(key)));
    }
    return node;
  }

  // Each row's pieces, by column: the colour swatches (each a small box of its colour), choices,
  // prompts and the other targets.
  function piecesOf(p, taken) {
    const pieces = Array.from({ length: ROWS + 1 }, () => []);
    for (const swatch of p.swatches) {
      const node = document.createElement("span");
      node.className = "swatch";
      node.dataset.col = swatch.col;
      node.setAttribute("aria-hidden", "true");
      node.style.background = PALETTE[cellColour(swatch.col, swatch.row)];
      pieces[swatch.row].push({ col: swatch.col, width: swatch.width, kind: "swatch", node });
    }
    for (const choice of p.choices) {
      const node = keyButton(choice.keys, choice.text.trim(), "wide");
      node.style.color = textColour(cellColour(choice.col, choice.row));
      pieces[choice.row].push({ col: choice.col, width: choice.width, kind: "choice", node });
    }
    for (const prompt of p.prompts) {
      pieces[prompt.row].push({ col: prompt.col, width: prompt.width, kind: "prompt", node: promptNode(prompt) });
    }
    const lightCells = new Set(p.lights.map((light) => (light.row - 1) * COLUMNS + light.col - 1));
    for (let row = 1; row <= ROWS; ++row) for (const piece of pieces[row]) taken.take(piece.col, row, piece.width);
    for (const target of p.targets) {
      if (lightCells.has((target.row - 1) * COLUMNS + target.col - 1)) continue;
      if (taken.has(target.col, target.row)) continue;
      const text = cellText(target.col, target.row, target.width).trim();
      pieces[target.row].push({ col: target.col, width: target.width, kind: "target",
                                node: keyButton(target.keys, text.length > 1 ? text.replace(/ +/g, " ") : keyName(target.keys)) });
      taken.take(target.col, target.row, target.width, target.height);
    }
    return pieces;
  }

  // The lights' grid as one block where the first row of lights stands (null where there are no
  // lights); the frame around them is drawing, which the lines leave out.
  function gridBlock(lights, taken) {
    if (lights.length === 0) return { grid: null, top: ROWS + 1 };
    for (const light of lights) taken.take(light.col, light.row, light.width);
    return { grid: lightsGrid(lights), top: Math.min(...lights.map((l) => l.row)) };
  }

  // One row of the screen as a line: its text not laid out elsewhere, and its pieces in order.
  function rowLine(row, rowPieces, taken) {
    const line = document.createElement("p");
    line.className = "line";
    let col = 1;
    const textUpTo = (end) => {  // the row's cells from col up to end (excluded) not laid out
      let start = col;
      for (let x = col; x <= end; ++x) {
        if (x === end || taken.has(x, row)) {
          if (x > start) appendText(line, start, row, x - start);
          start = x + 1;
        }
      }
      col = end;
    };
    for (const piece of rowPieces) {
      textUpTo(piece.col);
      line.append(piece.node);
      if (piece.kind === "prompt") line.classList.add("asks");
      col = piece.col + piece.width;
    }
    textUpTo(COLUMNS + 1);
    return line;
  }

  // A page of text (no lights, no choices) may set prose beside a small diagram, or a heading beside
  // a box, a column of its own four spaces and more to the right: read row by row, the two would
  // interleave. In a run of rows that start at one column, what stands to the right of the first
  // part is kept apart: prose as a block after the run, a heading (capitals) whole before it; any
  // other (a table's columns) stays where it was.
  const PROSE = 30;  // the characters of one row's right-hand part that make it prose
  class Beside {
    constructor(out, page) { this.out = out; this.page = page; this.moved = []; this.col = 0; this.side = 0; }
    // Sets the line out (null for a blank row), its right-hand part set aside in a run.
    add(line) {
      const spans = line ? [...line.children] : [];
      const text = line !== null && this.page && !line.querySelector("button") && spans.length > 0;
      const col = text ? Number(spans[0].dataset.col) : 0;
      if (!text || (this.moved.length > 0 && col !== this.col)) this.end();
      if (this.moved.length === 0) this.side = 0;
      if (text && spans.length > 1) {
        if (this.moved.length === 0) {
          this.col = col;
          this.side = Number(spans[spans.length - 1].dataset.col);  // the right-hand column's start
        }
        const side = spans.slice(1).filter((e) => Number(e.dataset.col) >= this.side);
        if (side.length > 0) this.moved.push({ line, spans: side });
        for (const span of side) span.remove();
      }
      if (line) this.out.append(line);
    }
    end() {
      const texts = this.moved.map(({ spans }) => spans.map((e) => e.textContent).join(" "));
      const prose = texts.some((text) => text.length >= PROSE);
      if (!prose && texts.length > 0 && texts.every((text) => text === text.toUpperCase() && /[A-Z]/.test(text))) {
        const heading = document.createElement("p");
        heading.className = "line";
        for (const { spans } of this.moved) heading.append(...spans);
        this.moved[0].line.before(heading);
        this.moved = [];
        return;
      }
      for (const { line, spans } of this.moved) {
        if (!prose) {
          line.append(...spans);
          continue;
        }
        const aside = document.createElement("p");
        aside.className = "line";
        aside.append(...spans);
        this.out.append(aside);
      }
      this.moved = [];
    }
  }

  // The rows top to bottom: the lights' grid where it starts, a row that is a single choice as an
  // item of a list (the rows of choices one after another as one list), any other row as a line.
  function layOut(p) {
    const taken = new Taken();
    const pieces = piecesOf(p, taken);
    const { grid, top } = gridBlock(p.lights, taken);
    const out = document.createDocumentFragment();
    const beside = new Beside(out, p.lights.length === 0 && p.choices.length === 0);
    let list = null;
    for (let row = 1; row <= ROWS; ++row) {
      if (grid && row === top) out.append(grid);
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
      const line = rowLine(row, rowPieces, taken);
      if (line.children.length > 0 || line.textContent.trim() !== "") {
        list = null;
        beside.add(line);
      } else {
        beside.add(null);
      }
    }
    beside.end();
    if (grid && top > ROWS) out.append(grid);
    return { out, board: grid !== null };
  }

  // What makes a screen another one, not the same one after a key: its kind of parts, its choices
  // and prompts, and its first line.
  function screenKey(p) {
    const first = Q.screen.rows().find((row) => row.trim() !== "") || "";
    return JSON.stringify([p.lights.length > 0, p.fields.map((f) => f.name), p.choices.map((c) => c.text),
                           p.prompts.map((q) => (q.entry ? q.row : q.text)), first]);
  }
  let shownKey = "";

  function render() {
    const p = currentParts();
    const { out, board } = layOut(p);
    view.replaceChildren(out);
    view.classList.toggle("board", board);
    const entry = p.prompts.some((prompt) => prompt.entry);
    // Each new screen starts at its top (an entry at its field, which the focus brings into view).
    const key = screenKey(p);
    if (key !== shownKey) {
      shownKey = key;
      if (Q.scale.touchLayout && !entry) window.scrollTo(0, 0);
    }
    const typing = Q.input.typing;
    const touchLayout = Q.scale.touchLayout;
    const wasEntry = document.body.classList.contains("entry");
    document.body.classList.toggle("entry", entry);
    if (touchLayout && entry && !wasEntry) typing.focus();  // the device's keyboard, where it may come unasked
    if (touchLayout && wasEntry && !entry && document.activeElement === typing) typing.blur();
  }
  Q.screen.onShown(render);

  // A button sends its keys once tapped or clicked (a screen reader's or the keyboard's activation
  // too), never as a finger goes down, which may be the start of a scroll.
  view.addEventListener("pointerdown", Q.input.keepFocus);
  view.addEventListener("click", (event) => {
    const button = event.target.closest("[data-keys]");
    if (!button) return;
    Q.sound.startAudio();
    Q.input.send(button.dataset.keys);
  });

  // Every place on view that a click or a tap turns into keys, in CSS px of the viewport.
  function targets() {
    const out = [];
    const add = (keys, box) => {
      if (box.width > 0 && box.height > 0) out.push({ keys, x: box.x, y: box.y, width: box.width, height: box.height });
    };
    const game = Q.start.game;
    const running = game.running || game.exitStatus !== null;  // the farewell's restart is a target
    if (Q.scale.touchLayout) {
      for (const button of view.querySelectorAll("[data-keys]")) add(button.dataset.keys, button.getBoundingClientRect());
    } else {
      for (const target of currentParts().targets) {
        const first = Q.start.cellRect(target.col, target.row);
        add(target.keys, { x: first.x, y: first.y, width: first.width * target.width, height: first.height * (target.height || 1) });
      }
    }
    const touchKeys = Q.scale.touchKeys;
    if (!touchKeys.hidden && running)
      for (const button of touchKeys.querySelectorAll("button")) add(button.dataset.bytes, button.getBoundingClientRect());
    return out;
  }

  Q.layout = { render, targets };
})(window.quendarModules);
