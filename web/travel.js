// The boards that travel, on the page: an address ending in #board=CODE or #daily opens the game on
// that board (the game keeps it in its folder of the browser's storage, with its record); beside the
// screen, a field takes a pasted code or link and opens it, the board on view shows its link with a
// copy button and its par, and today's result line, once solved, shows with a copy button of its
// own. Adds link() and result() to window.quendar. The game's side is web/main.cpp.
"use strict";

(function () {
  const POLL_MS = 200;  // how often the page asks the game what is on view

  // ---- What the address opens with, handed to the game before it starts ----
  const hash = decodeURIComponent(window.location.hash.replace(/^#/, ""));
  let opened = "";
  if (hash === "daily") opened = "daily";
  else if (hash.startsWith("board=")) opened = "board=" + hash.slice(6).trim();
  window.Module.quendarFirst = opened;

  // ---- The panel beside the screen ----
  const panel = document.createElement("aside");
  panel.id = "travel";
  panel.setAttribute("aria-label", "Boards that travel");
  panel.innerHTML =
    '<form id="travel-open"><input id="travel-code" type="text" autocomplete="off" autocapitalize="off" ' +
    'spellcheck="false" placeholder="Paste a board code or link" aria-label="Board code or link"> ' +
    '<button type="submit">Open</button></form>' +
    '<span id="travel-note" role="status"></span>' +
    '<span id="travel-board" hidden><a id="travel-link" href=""></a>' +
    '<button type="button" id="travel-copy-link">Copy link</button><span id="travel-par"></span></span>' +
    '<span id="travel-result" hidden><span id="travel-result-text"></span>' +
    '<button type="button" id="travel-copy-result">Copy result</button></span>';
  document.getElementById("stage").appendChild(panel);
  const field = document.getElementById("travel-code");
  const note = document.getElementById("travel-note");
  const boardLine = document.getElementById("travel-board");
  const linkText = document.getElementById("travel-link");
  const parText = document.getElementById("travel-par");
  const resultLine = document.getElementById("travel-result");
  const resultText = document.getElementById("travel-result-text");

  // Keys typed in the panel are the panel's, not the game's.
  panel.addEventListener("keydown", (event) => event.stopPropagation());

  function say(text) {
    note.textContent = text;
    note.title = text;  // whole, where the line is too narrow for it
  }
  // The panel is one line of a fixed height whatever it shows, so that the screen never moves under
  // a click: the page fits the screen to the room left once, now that the panel is there.
  window.dispatchEvent(new Event("resize"));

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
    return window.location.origin + window.location.pathname + "#board=" + code;
  }

  // ---- Opening a pasted code or link: the page starts again on that board ----
  document.getElementById("travel-open").addEventListener("submit", (event) => {
    event.preventDefault();
    const text = field.value.trim();
    const mark = text.indexOf("#board=");
    const code = (mark >= 0 ? text.slice(mark + 7) : text).trim();
    const fault = call("quendar_code_fault", "string", [code]);
    if (fault === null) return;
    if (fault !== "") {
      say("That board cannot be opened: " + fault + ".");
      return;
    }
    const target = "#board=" + code;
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
  document.getElementById("travel-copy-link").addEventListener("click", (event) => {
    if (link) copy(link, event.currentTarget);
  });
  document.getElementById("travel-copy-result").addEventListener("click", (event) => {
    if (result) copy(result, event.currentTarget);
  });

  // ---- What the game has on view ----
  let link = null;
  let result = null;
  let shownCode = "";
  function update() {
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
  setInterval(update, POLL_MS);

  // A code in the address that is no board's: the game starts at its title, and the panel says why.
  window.quendar.ready.then(() => {
    if (!opened.startsWith("board=")) return;
    const fault = call("quendar_code_fault", "string", [opened.slice(6)]);
    if (fault) say("The board in this address cannot be opened: " + fault + ".");
  });

  window.quendar.link = () => link;
  window.quendar.result = () => result;
})();
