// What a screen reader is told as the game goes: the polite live region says what changed since the
// last screen, in the fields and the messages. What it reads of the screen itself is the touch
// layout's HTML (layout.js), out of sight beside the canvas.
"use strict";

(function (Q) {
  const news = document.getElementById("news");
  const FIELD_NAMES = {
    level: "Level", score: "Score", moves: "Moves", hint: "Hint", lastmove: "Last move",
    lives: "Lives", best: "Best score", champion: "Champion", legend: "Colours", message: "",
  };
  let lastNews = null;  // the fields and messages as last told

  // Each field's sentence as it stands now, by field (a message by its row).
  function fieldsNow() {
    const now = {};
    for (const field of Q.screen.currentParts().fields) {
      let text = field.text.trim();
      if (field.name === "lives") text = String([...text].filter((ch) => ch !== " ").length);  // one mark a life
      const key = field.name === "message" ? `message ${field.row}` : field.name;
      now[key] = field.name === "message" ? text : `${FIELD_NAMES[field.name] || field.name}: ${text}`;
    }
    return now;
  }

  function tell() {
    const now = fieldsNow();
    const said = [];
    for (const [key, text] of Object.entries(now)) {
      if (text.replace(/^[^:]*: ?/, "") === "" && !key.startsWith("message")) continue;
      if (lastNews === null || lastNews[key] !== text) if (text !== "") said.push(text);
    }
    lastNews = now;
    if (said.length > 0) news.textContent = said.join(". ");
  }
  Q.screen.onShown(tell);

  Q.reader = { tell };
})(window.quendarModules);
