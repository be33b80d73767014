// The page's start and its store: the game's code fetched and compiled, the lock of the one tab
// that runs the game, the game's folder read back from IndexedDB, the runtime's Module with what the
// game calls (web_backend.cpp is the game's side of each call), the end of the game and starting
// again, the test interface window.quendar and the extensions' window.quendarPage. The lock's and
// the store's names are index.html's (window.quendarStore), which asks for both before anything else.
"use strict";

(function (Q) {
  const STORE = window.quendarStore;
  const GAME_DIR = STORE.folder;    // the game's folder, kept in IndexedDB
  const LOCK = STORE.lock;          // held by the one tab that runs the game
  const PAGE_DIR = "/page";         // the files served with the page, never stored: the game's
                                    // installed copies (web_backend.cpp looks for them here)
  const RULES = "rules.txt";
  const { COLUMNS, ROWS, canvas } = Q.screen;

  // The WebAssembly compiled while it downloads (index.html has asked for it first), handed to the
  // runtime when it asks for its instance.
  const compiled = (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("quendar.wasm"))
    : Promise.reject(new Error("no streaming compile")))
    .catch(() => fetch("quendar.wasm").then((answer) => answer.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

  const params = new URLSearchParams(window.location.search);
  const options = { silent: params.has("silent"), patterns: params.has("patterns") };
  // The game in this tab: running, its exit status once it has ended, and whether another tab had it
  // when this one last looked.
  const game = { running: false, exitStatus: null, elsewhere: false };

  // ---- Leaving the page in the middle of something ----
  // A game, a design or an entry under way is lost by a reload or a closed tab: the browser asks
  // first. Its question is its own; the page can only ask for it.
  function underWay() {
    const parts = Q.screen.parts();
    return game.running && parts !== null && (parts.lights.length > 0 || parts.prompts.some((prompt) => prompt.entry));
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

  // The service worker that keeps the page's files for a start with no network, asked for once the
  // first screen is up, so that it takes nothing from it (and not where the browser keeps nothing
  // for the page, which refuses it too).
  function keepForOffline() {
    if (!("serviceWorker" in navigator) || window.location.protocol === "file:" || !Q.store.keeps()) return;
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("quendar: the page is not kept for offline use:", error.message));
  }
  Q.screen.ready.then(() => setTimeout(keepForOffline, 0));

  // ---- The test interface ----
  function cellRect(x, y) {
    const box = canvas.getBoundingClientRect();
    const width = box.width / COLUMNS;
    const height = box.height / ROWS;
    return { x: box.left + (x - 1) * width, y: box.top + (y - 1) * height, width, height };
  }
  window.quendar = {
    ready: Q.screen.ready,
    rows: Q.screen.rows,
    colours: Q.screen.colours,
    cursor() { const c = Q.screen.cursor; return { x: c.x, y: c.y, visible: c.visible }; },
    cellRect,
    exited() { return game.exitStatus; },
    parts() { const parts = Q.screen.parts(); return parts === null ? null : JSON.parse(JSON.stringify(parts)); },
    targets: Q.layout.targets,
  };

  // What scripts loaded after this one may use to extend the page: work to be done before the game
  // starts (a function given the runtime's file system, returning a promise or nothing), keys to
  // send as the player's, the account of the screen shown, a function called after each screen once
  // the game has stopped to wait (for a key or for time: the game's state is then as that screen
  // left it), a line of their own under the screen (under the touch layout where that shows), for
  // which the canvas leaves room, and whether the game waits because another tab has it.
  const beforeStart = [];
  window.quendarPage = {
    beforeStart(work) { beforeStart.push(work); },
    send: Q.input.send,
    parts: Q.screen.currentParts,
    onScreen: Q.screen.onShown,
    place: Q.scale.place,
    elsewhere: () => game.elsewhere,
  };

  // ---- Storage and the one tab that runs the game ----
  // The game waits (a run dependency) until this tab holds the lock, its folder has been read back
  // from IndexedDB (store.js), and the rules have arrived. Saves need nothing from the page: the file
  // layer flushes every save to the disk, and the runtime's flush of a file in the IndexedDB folder
  // writes the folder back to the store before the game goes on. A browser that refuses the lock
  // (as one that keeps nothing for the page does) runs the game without it.
  function askFirst() {
    return new Promise((answer) => {
      const refused = () => answer({ lock: null, end() {}, refused: true });
      try {
        navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => new Promise((end) => answer({ lock, end })))
          .catch(refused);
      } catch {
        refused();
      }
    });
  }
  function holdWithLocks(start) {
    // The first ask is index.html's, made before anything else loads (this one where it made none):
    // the lock if it was free, and the end of the ask. A lock is held as long as the tab lives.
    (window.quendarFirstAsk || askFirst()).then(({ lock, end, refused }) => {
      if (lock || refused) {
        start();
        return;
      }
      end();
      // A tab being reloaded lets go of the game a moment after this one asks: the message shows
      // only when the game has not come by then.
      let granted = false;
      setTimeout(() => { if (!granted) anotherTab(); }, 250);
      const take = () => {
        granted = true;
        start();
        return new Promise(() => {});
      };
      try {
        navigator.locks.request(LOCK, take).catch(take);
      } catch {
        take();
      }
    });
  }
  // Without the Web Locks API: a tab that runs the game answers the others on a channel (and, where
  // even that is refused, runs the game).
  function holdWithChannel(start) {
    let channel;
    try {
      channel = new BroadcastChannel(LOCK);
    } catch {
      start();
      return;
    }
    let taken = false;
    channel.onmessage = (message) => {
      if (message.data === "who" && game.running) channel.postMessage("mine");
      if (message.data === "mine") taken = true;
    };
    channel.postMessage("who");
    setTimeout(() => (taken ? anotherTab() : start()), 300);
  }
  function holdTheGame(start) {
    if (navigator.locks) holdWithLocks(start);
    else holdWithChannel(start);
  }

  function anotherTab() {
    game.elsewhere = true;
    Q.screen.showMessage([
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
      Q.store.mount(GAME_DIR, () => {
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
  function ended(status) {
    game.exitStatus = status;
    game.running = false;
    Q.sound.tone(0);
    Q.screen.showMessage([
      [11, 7, "DELUXE QUENDAR has ended."],
      [13, 7, "Press ENTER, or click or tap here, to play again."],
    ], { row: 13, keys: "\r" });
    return new Promise(() => {});  // this game is over: it never resumes
  }
  window.Module = {
    preRun: [prepare],
    instantiateWasm(imports, receive) {
      Q.store.guardFlush(imports);
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance))
        .catch((error) => console.warn("quendar: the game could not be loaded:", error));
      return {};
    },
    onRuntimeInitialized() {
      game.running = true;
      game.elsewhere = false;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    quendarOptions: options,
    quendarPresent: Q.screen.present,
    quendarTake: Q.input.take,
    quendarKeyArrives: Q.input.keyArrives,
    quendarTone: Q.sound.tone,
    quendarEnded: ended,
  };

  Q.start = { options, game, restart, cellRect };
  Q.scale.fit();  // the canvas starts black, as the blank screen is: nothing to draw until the game shows one
})(window.quendarModules);
