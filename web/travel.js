// The boards that travel, on the page: an address ending in #board=CODE or #daily opens the game on
// that board (the game keeps it in its folder of the browser's storage, with its record); beside the
// screen, a field takes a pasted code or link and opens it, the board on view shows its link with a
// copy button and its par, and today's result line, once solved, shows with a copy button of its
// own. Adds link() and result() to window.quendar. It extends the page through window.quendarPage
// (page.js); the game's side is web/main.cpp.
"use strict";

(function () {
  const page = window.quendarPage;

  // ---- What the address opens with, handed to the game before it starts ----
  // The game reads the address's end (web/main.cpp), decoded where its escapes read; one that does
  // not decode goes as it is, and the game finds no board's code in it.
  function addressEnd() {
    try {
      return decodeURIComponent(window.location.hash);
    } catch {
      return window.location.hash;
    }
  }
  page.beforeStart(() => { window.Module.quendarFirst = addressEnd(); });

  // ---- The panel under the screen ----
  const panel = document.createElement("aside");
  panel.id = "travel";
  panel.setAttribute("aria-label", "Boards that travel");
  page.place(panel);  // the page fits the screen to the room it leaves
  // What the line holds, made once the first screen is up: it is the page's first text, and some
  // browsers take their time over the first text they set.
  const CONTENT =
    '<form id="travel-open"><input id="travel-code" type="text" autocomplete="off" autocapitalize="off" ' +
    'spellcheck="false" placeholder="Board code or link" aria-label="Board code or link"> ' +
    '<button type="submit">Open</button></form>' +
    '<span id="travel-note" role="status"></span>' +
    '<span id="travel-board" hidden><a id="travel-link" href=""></a>' +
    '<button type="button" id="travel-copy-link">Copy link</button><span id="travel-par"></span></span>' +
    '<span id="travel-result" hidden><span id="travel-result-text"></span>' +
    '<button type="button" id="travel-copy-result">Copy result</button></span>';
  let field, note, boardLine, linkText, parText, resultLine, resultText;
  let made = false;
  function make() {
    panel.innerHTML = CONTENT;
    field = document.getElementById("travel-code");
    note = document.getElementById("travel-note");
    boardLine = document.getElementById("travel-board");
    linkText = document.getElementById("travel-link");
    parText = document.getElementById("travel-par");
    resultLine = document.getElementById("travel-result");
    resultText = document.getElementById("travel-result-text");
    made = true;
  }

  // Keys typed in the code field are the field's, but Escape, which gives the keys back to the game;
  // on the line's buttons and link, ENTER and SPACE are theirs; every other key is the game's.
  panel.addEventListener("keydown", (event) => {
    if (event.target === field) {
      event.stopPropagation();
      if (event.key !== "Escape") return;
      event.preventDefault();
      field.blur();
    } else if (event.key === "Enter" || event.key === " ") {
      event.stopPropagation();
    }
  });

  function say(text) {
    note.textContent = text;
    note.title = text;  // whole, where the line is too narrow for it
  }
  // Calls one of the game's exported functions (web/main.cpp) with strings for arguments; null
  // until the game runs. A string it returns is read back as text.
  function call(name, type, args) {
    const M = window.Module;
    if (!M.calledRun) return null;
    const held = args.map((text) => {
      const size = M.lengthBytesUTF8(text) + 1;
      const at = M._malloc(size);
      M.stringToUTF8(text, at, size);
      return at;
    });
    try {
      const answer = M["_" + name](...held);
      return type === "string" ? M.UTF8ToString(answer) : answer;
    } finally {
      for (const at of held) M._free(at);
    }
  }
  function linkOf(code) {
    return window.location.origin + window.location.pathname + call("quendar_board_link", "string", [code]);
  }

  // ---- Opening a pasted code or link: the page starts again on that board ----
  panel.addEventListener("submit", (event) => {
    event.preventDefault();
    const text = field.value.trim();
    const fault = call("quendar_code_fault", "string", [text]);
    if (fault === null) {
      if (page.elsewhere()) say("The game is open in another tab: close that tab, then open the board here.");
      return;
    }
    if (fault !== "") {
      say("That board cannot be opened: " + fault + ".");
      return;
    }
    const target = call("quendar_board_link", "string", [text]);
    if (window.location.hash === target) window.location.reload();
    else window.location.hash = target;  // the hash change starts the page again
  });
  window.addEventListener("hashchange", () => window.location.reload());

  // ---- Copying ----
  function copy(text, button) {
    const done = () => {
      const label = button.textContent;
      button.textContent = "Copied";
      setTimeout(() => { button.textContent = label; }, 1200);
    };
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).then(done, () => fallback(text) && done());
    } else if (fallback(text)) {
      done();
    }
  }
  function fallback(text) {  // a page served without a secure context has no clipboard API
    const area = document.createElement("textarea");
    area.value = text;
    panel.appendChild(area);
    area.select();
    let ok = false;
    try { ok = document.execCommand("copy"); } catch (error) { ok = false; }
    area.remove();
    return ok;
  }
  panel.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button && button.id === "travel-copy-link" && link) copy(link, button);
    if (button && button.id === "travel-copy-result" && result) copy(result, button);
  });

  // ---- What the game has on view ----
  let link = null;
  let result = null;
  let shownCode = "";
  function update() {
    if (!made) return;
    const code = call("quendar_board_on_view", "string", []);
    if (code === null) return;
    if (code !== shownCode) {
      shownCode = code;
      link = code === "" ? null : linkOf(code);
      boardLine.hidden = link === null;
      if (link !== null) {
        linkText.textContent = link;
        linkText.href = link;
        linkText.title = link;
        const par = call("quendar_code_par", "number", [code]);
        parText.textContent = par >= 0 ? "Par " + par : "";
      }
    }
    const line = call("quendar_result", "string", []) || null;
    if (line !== result) {
      result = line;
      resultText.textContent = line || "";
      resultLine.hidden = line === null;
    }
  }
  page.onScreen(update);  // the game's state as each screen leaves it

  // Once the first screen is up: the line made and filled in. An address that names no board the
  // game can open: the game starts at its title, and the line says why.
  window.quendar.ready.then(() => {
    make();
    update();
    const fault = call("quendar_first_fault", "string", []);
    if (fault) say("The board in this address cannot be opened: " + fault + ".");
  });

  window.quendar.link = () => link;
  window.quendar.result = () => result;
})();
