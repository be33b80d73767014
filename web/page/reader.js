// What a screen reader is told as the game goes: the polite live region says the game's own
// sentences for each screen (its describer's, sent with the parts as "said": the whole of a new
// screen, then what each key changed; the page's own screens say their lines). What it reads of the
// screen itself is the touch layout's HTML (layout.js), out of sight beside the canvas.
"use strict";

(function (Q) {
  const news = document.getElementById("news");
  const MOST_TOLD = 12;  // the chunks kept in the region: what one key brought, at most
  let lastSaid = null;   // the account whose sentences were last told
  let keyed = true;      // a key has been sent since they were

  // The sentences as one text: each ends as a sentence does.
  function sentences(lines) {
    return lines.map((line) => line.trim()).filter((line) => line !== "")
      .map((line) => (/[.!?:]$/.test(line) ? line : line + ".")).join(" ");
  }

  // Each screen's sentences are added to the region (a reader says what is added): all that one
  // key brought stays there together, since a key's screens may come one after another faster than
  // they are said (a press's lights, then its fields after the cue). The next key starts afresh.
  function tell() {
    const parts = Q.screen.currentParts();
    if (parts === lastSaid || !parts.said) return;
    lastSaid = parts;
    const text = sentences(parts.said);
    if (text === "") return;
    if (keyed) news.replaceChildren();
    keyed = false;
    const chunk = document.createElement("span");
    chunk.textContent = (news.children.length > 0 ? " " : "") + text;
    news.append(chunk);
    while (news.children.length > MOST_TOLD) news.firstElementChild.remove();
  }
  Q.screen.onShown(tell);

  Q.reader = { tell, keySent() { keyed = true; } };
})(window.quendarModules);
