// The game's folder in the browser's store (IndexedDB), and what the page does where the store
// fails. The runtime's IndexedDB folder (IDBFS) reads the store at the start and writes the folder
// back at each flush of a file, which the game waits on; here its three steps that meet the store
// (opening it, listing it, writing the difference) are the page's own, so that every failure (a store
// blocked or missing, a quota, a request refused, a transaction aborted) answers the flush once with
// an error: the game then tells the player that the file could not be written, as it does on a
// terminal, and goes on, and the next flush writes everything not yet kept. Where the browser keeps
// nothing for the page, the folder is an ordinary one in memory and the player is told once.
"use strict";

(function (Q) {
  const NOTHING_KEPT = "This browser keeps nothing for this page: games are not saved";

  // A callback that answers once, whatever more the store says after its first answer.
  function once(callback) {
    let answered = false;
    return (error, value) => {
      if (answered) return;
      answered = true;
      callback(error, value);
    };
  }
  const stopped = (what, error) => error || new Error(`the store's ${what} was stopped`);

  // A request's answer: its result, or its error (kept from aborting on its own: the caller decides).
  function ask(request, callback) {
    request.onsuccess = () => callback(null, request.result);
    request.onerror = (event) => {
      event.preventDefault();
      callback(stopped("request", request.error));
    };
  }

  // The store of a folder opened (or the one already open); its connection forgotten when the
  // browser closes it, so that the next flush opens it again.
  function openStore(name, callback) {
    if (IDBFS.dbs[name]) return callback(null, IDBFS.dbs[name]);
    const answer = once(callback);
    let request;
    try {
      request = indexedDB.open(name, IDBFS.DB_VERSION);
    } catch (error) {
      return answer(error);
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      const files = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? request.transaction.objectStore(IDBFS.DB_STORE_NAME) : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = () => {
      const db = request.result;
      const forget = () => { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
      db.onclose = forget;
      db.onversionchange = () => { forget(); db.close(); };
      IDBFS.dbs[name] = db;
      answer(null, db);
    };
    request.onerror = (event) => {
      event.preventDefault();
      answer(stopped("opening", request.error));
    };
  }

  // The paths the store holds, with their times.
  function listStore(mount, callback) {
    const answer = once(callback);
    IDBFS.getDB(mount.mountpoint, (error, db) => {
      if (error) return answer(error);
      try {
        const entries = {};
        const transaction = db.transaction([IDBFS.DB_STORE_NAME], "readonly");
        transaction.onabort = () => answer(stopped("listing", transaction.error));
        const cursor = transaction.objectStore(IDBFS.DB_STORE_NAME).index("timestamp").openKeyCursor();
        ask(cursor, (failure, at) => {
          if (failure) return answer(failure);
          if (!at) return answer(null, { type: "remote", db, entries });
          entries[at.primaryKey] = { timestamp: at.key };
          at.continue();
        });
      } catch (error) {
        answer(error);
      }
    });
  }

  // One path's step of a reconcile, from src to dst: made or replaced there, or removed.
  function step(store, dst, path, remove, done) {
    const local = dst.type === "local";
    if (remove) {
      if (local) IDBFS.removeLocalEntry(path, done);
      else ask(store.delete(path), done);
    } else if (local) {
      ask(store.get(path), (error, entry) => (error ? done(error) : IDBFS.storeLocalEntry(path, entry, done)));
    } else {
      IDBFS.loadLocalEntry(path, (error, entry) => (error ? done(error) : ask(store.put(entry, path), done)));
    }
  }

  // The difference of two listings carried over in one transaction, answered when it is kept whole
  // or with the first failure (the transaction is then given up, and nothing of it kept).
  function reconcile(src, dst, callback) {
    const answer = once(callback);
    const changed = (key) => !dst.entries[key] || src.entries[key].timestamp.getTime() !== dst.entries[key].timestamp.getTime();
    const create = Object.keys(src.entries).filter(changed).sort();
    const remove = Object.keys(dst.entries).filter((key) => !src.entries[key]).sort().reverse();
    if (create.length + remove.length === 0) return answer(null);
    let transaction;
    const fail = (error) => {
      answer(error);
      try { transaction.abort(); } catch { /* ended already */ }
    };
    try {
      const db = src.type === "remote" ? src.db : dst.db;
      transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      transaction.oncomplete = () => answer(null);
      transaction.onabort = () => answer(stopped("writing", transaction.error));
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      const done = (error) => { if (error) fail(error); };
      for (const path of create) step(store, dst, path, false, done);
      for (const path of remove) step(store, dst, path, true, done);
    } catch (error) {
      fail(error);
    }
  }

  // The notice that nothing is kept: in a line of its own under the screen, a status that a screen
  // reader says once.
  function tellNothingKept() {
    const line = document.createElement("p");
    line.id = "kept";
    line.setAttribute("role", "status");
    Q.scale.place(line);
    Q.screen.ready.then(() => setTimeout(() => { line.textContent = NOTHING_KEPT; }, 0));
  }

  // Mounts the game's folder at folder, read back from the store where there is one, and answers
  // once it is in place.
  function mount(folder, done) {
    FS.mkdir(folder);
    let store = null;
    try { store = typeof indexedDB === "undefined" ? null : indexedDB; } catch { /* refused: none */ }
    if (!store) return keepNothing(folder, done);
    IDBFS.getDB = openStore;
    IDBFS.getRemoteSet = listStore;
    IDBFS.reconcile = reconcile;
    openStore(folder, (error) => {
      if (error) return keepNothing(folder, done, error);
      FS.mount(IDBFS, {}, folder);
      FS.syncfs(true, (failure) => {
        if (failure) console.warn("quendar: the saved files could not be read back", failure);
        done();
      });
    });
  }
  let keeps = true;  // the browser keeps the game's folder
  function keepNothing(folder, done, error) {
    keeps = false;
    console.warn("quendar: the browser keeps nothing for this page:", error ? error.message : "no IndexedDB");
    FS.mount(MEMFS, {}, folder);
    tellNothingKept();
    done();
  }

  // The runtime's flush of a file (fd_sync), in place of its own: the same wait for the folder to
  // be written back, and EIO when the store refused it (the runtime's own answers every failure
  // with a function, which reaches the game as 0, a flush done).
  const EIO = 29;  // WASI's errno
  function flushFile(fd) {
    try {
      const stream = SYSCALLS.getStreamFromFD(fd);
      return Asyncify.handleSleep((wakeUp) => {
        const folder = stream.node.mount;
        if (!folder.type.syncfs) return wakeUp(0);
        folder.type.syncfs(folder, false, (error) => {
          if (error) console.warn("quendar: a file could not be kept in the browser's store:", error.message || error);
          wakeUp(error ? EIO : 0);
        });
      });
    } catch (error) {
      if (!(error instanceof FS.ErrnoError)) throw error;
      return error.errno;
    }
  }
  function guardFlush(imports) {
    for (const space of Object.values(imports)) if (space && space.fd_sync) space.fd_sync = flushFile;
  }

  Q.store = { mount, guardFlush, keeps: () => keeps };
})(window.quendarModules);
