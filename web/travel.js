// The boards that travel, on the page: an address ending in #board=CODE, #daily or #daily=DATE opens
// the game on that board (the game keeps it in its folder of the browser's storage, with its record);
// beside the screen, a field takes a pasted code or link and opens it, the board on view shows its
// link with a copy button and its par, the past seven days' boards are offered as links (folded
// away until asked for, so that the screen keeps its room), and the day's result line, once solved,
// shows with a copy button of its own, then the record's statistics and the time to the next board. Adds link(), result(), stats() and pastDays() to window.quendar.
// It extends the page through window.quendarPage (page.js); the game's side is web/main.cpp, which
// owns the links' form.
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
    '<details id="travel-days"><summary>Past days</summary>' +
    '<nav id="travel-days-links" aria-label="The past seven days\' boards"></nav></details>' +
    '<span id="travel-result" hidden><span id="travel-result-text"></span>' +
    '<button type="button" id="travel-copy-result">Copy result</button></span>' +
    '<span id="travel-stats" hidden><span id="travel-stats-text"></span><span id="travel-next"></span></span>';
  let field, note, boardLine, linkText, parText, resultLine, resultText, statsLine, statsText, nextText, daysLine;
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
    statsLine = document.getElementById("travel-stats");
    statsText = document.getElementById("travel-stats-text");
    nextText = document.getElementById("travel-next");
    daysLine = document.getElementById("travel-days-links");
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
    // a past day's link to the address the page is on: the hash does not change, so start again here
    const day = event.target.closest("#travel-days a");
    if (day && day.href === window.location.href) {
      event.preventDefault();
      window.location.reload();
    }
  });

  // ---- The days, on the page's clock (Date.now, as the game's) and the local calendar ----
  const MINUTE_MS = 60 * 1000;
  const dateOf = (day) => [day.getFullYear(), day.getMonth() + 1, day.getDate()]
    .map((n, i) => String(n).padStart(i === 0 ? 4 : 2, "0")).join("-");
  const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];
  // The seven days before today, oldest first, each whose board the game can deal, with the end of
  // the link that opens it.
  function pastDays() {
    const now = new Date(Date.now());
    const days = [];
    for (let back = 7; back >= 1; --back) {
      const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - back);
      const end = call("quendar_day_link", "string", [dateOf(day)]);
      if (end) days.push({ date: dateOf(day), label: WEEKDAYS[day.getDay()] + " " + day.getDate(), end });
    }
    return days;
  }
  // "Next board in 5 h 12 min": to the next local midnight, in whole minutes begun.
  function untilNext() {
    const now = new Date(Date.now());
    const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
    const minutes = Math.max(1, Math.ceil((next - now) / MINUTE_MS));
    const hours = Math.floor(minutes / 60);
    return "Next board in " + (hours > 0 ? hours + " h " : "") + (minutes % 60) + " min";
  }
  let offeredOn = "";
  // The line of past days, made again once the date has moved on.
  function offerDays() {
    const today = dateOf(new Date(Date.now()));
    if (today === offeredOn || !window.Module.calledRun) return;
    const days = pastDays();
    offeredOn = today;
    const base = window.location.origin + window.location.pathname + window.location.search;
    daysLine.parentElement.hidden = days.length === 0;
    daysLine.replaceChildren(...days.map((day) => {
      const a = document.createElement("a");
      a.href = base + day.end;
      a.textContent = day.label;
      a.title = "Board of the day " + day.date;
      return a;
    }));
  }
  function tick() {
    if (!made) return;
    offerDays();
    if (!statsLine.hidden && nextText.textContent !== untilNext()) nextText.textContent = untilNext();
  }
  setInterval(tick, 10 * 1000);

  // ---- What the game has on view ----
  let link = null;
  let result = null;
  let stats = null;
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
    const lines = call("quendar_stats", "string", []) || null;
    if (lines !== (stats && stats.join("\n") + "\n")) {
      stats = lines === null ? null : lines.replace(/\n$/, "").split("\n");
      statsText.replaceChildren(...(stats || []).map((text) => {
        const span = document.createElement("span");
        span.textContent = text;
        return span;
      }));
      statsLine.hidden = stats === null;
      nextText.textContent = stats === null ? "" : untilNext();
    }
    offerDays();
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
  window.quendar.stats = () => stats && { lines: stats.slice(), next: nextText.textContent };
  window.quendar.pastDays = () => (made ? [...daysLine.querySelectorAll("a")].map((a) => a.href) : []);
})();
