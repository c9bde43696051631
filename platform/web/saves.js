// The browser's side of the game's saves: one folder of the game's file
// system (the settings store's) kept in the site's localStorage, a key a
// file ("blockrise:/data/blockrise/settings.txt"), the bytes as a string.
//
// Why localStorage: a write there is done when setItem returns, and the
// browser keeps it across a reload or a closed tab (it reaches the disk on
// its own), so a purchase written in the frame that shows it survives a
// reload at any moment. IndexedDB answers later, and a reload before its
// answer loses the write.
//
// One tab writes: the tab that holds the Web Lock "blockrise-saves" for its
// whole visit. Another tab reads the saves, says on the page that the game
// is open elsewhere and plays without saving. Before each write a tab also
// checks that the stored text is still the one it read or wrote last;
// otherwise another tab wrote (or a browser without Web Locks let two
// write) and this one stops saving rather than write over values it never
// read. A full or refused storage is told on the page; the game plays on in
// memory and a later save tries again.
//
// The saves of the earlier page (the IndexedDB file layer's database
// "/data") are read once, when nothing is stored here yet; a record of it
// that is not what that layer wrote is set aside with a log line (left
// where it is, never read again) and the game starts from defaults.
//
// The engine's WebStorage calls open() and persist(); the state is
// Module.webStorage, which the tests read.
"use strict";
(function () {
  const PREFIX = "blockrise:";
  const IMPORTED = PREFIX + "imported-indexeddb";
  const LOCK = "blockrise-saves";
  // A reloaded tab may ask before its earlier page let the lock go.
  const LOCK_WAIT_MS = 1000;
  const NOTICE_MS = 12000;
  const OLD_DATABASE = "/data";
  const OLD_STORE = "FILE_DATA";
  const REGULAR_FILE = 0o100000;
  const FILE_KIND = 0o170000;

  const WORDS = {
    refused: "This browser keeps no saved games here: progress lasts until the page closes.",
    "timed-out": "This browser's storage did not answer: progress lasts until the page closes.",
    elsewhere: "Blockrise is open in another tab: this one plays on without saving. " +
      "Close the other tab and reload this page to save here.",
    full: "The browser's storage for this site is full: new progress lasts until the page closes. " +
      "Free some space and play on: the game tries again at the next save.",
  };

  const state = { state: "loading", saves: 0, failures: 0, syncing: false, reason: "", problem: "" };
  let storage = null;
  let folder = "";
  const seen = new Map();  // key -> the text this tab read or wrote last (null: none)
  let releaseLock = null;

  // The note stays up long enough to be read, then fades: over a level it
  // would hide the bar's numbers.
  let fading = 0;
  function tell(what) {
    const notice = document.getElementById("notice");
    if (!notice) return;
    notice.textContent = what ? WORDS[what] : "";
    notice.classList.remove("read");
    clearTimeout(fading);
    if (what) fading = setTimeout(function () { notice.classList.add("read"); }, NOTICE_MS);
  }

  function keyOf(name) {
    return PREFIX + folder + "/" + name;
  }

  function text(bytes) {
    let out = "";
    for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  }

  function bytes(string) {
    const out = new Uint8Array(string.length);
    for (let i = 0; i < string.length; i++) out[i] = string.charCodeAt(i) & 0xff;
    return out;
  }

  // The Web Lock for the visit: true when held, false when another tab holds it.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true);  // the check before each write still holds
    return new Promise(function (resolve) {
      const giveUp = new AbortController();
      const timer = setTimeout(function () { giveUp.abort(); }, LOCK_WAIT_MS);
      navigator.locks.request(LOCK, { signal: giveUp.signal }, function () {
        clearTimeout(timer);
        resolve(true);
        if (state.state !== "loading") return undefined;  // answered meanwhile, without saves: let it go
        return new Promise(function (letGo) { releaseLock = letGo; });  // held until the page goes
      }).catch(function () { resolve(false); });
    });
  }

  // The files of our folder that localStorage holds: name -> text.
  function storedFiles() {
    const files = new Map();
    const start = PREFIX + folder + "/";
    for (let i = 0; i < storage.length; i++) {
      const key = storage.key(i);
      if (key && key.startsWith(start) && key.indexOf("/", start.length) < 0) {
        files.set(key.slice(start.length), storage.getItem(key));
      }
    }
    return files;
  }

  // What is wrong with a record of the old file layer, or "" when it is a plain file.
  function oldRecordTrouble(record) {
    if (record === null || typeof record !== "object") return "it is not a record";
    const time = record.timestamp instanceof Date ? record.timestamp.getTime() : NaN;
    if (!Number.isFinite(time)) return "its timestamp is not a date";
    if (typeof record.mode !== "number" || (record.mode & FILE_KIND) !== REGULAR_FILE) return "its mode is not a file's";
    if (!(record.contents instanceof Uint8Array)) return "it has no contents";
    return "";
  }

  // The old file layer's files in our folder: name -> text; nothing when it
  // kept none (its database is never made here).
  function oldFiles() {
    return new Promise(function (resolve) {
      const files = new Map();
      let opening;
      try {
        opening = indexedDB.open(OLD_DATABASE);
      } catch (e) {
        resolve(files);
        return;
      }
      opening.onupgradeneeded = function () { opening.transaction.abort(); };  // none kept: make none
      opening.onerror = function (event) {
        event.preventDefault();
        resolve(files);
      };
      opening.onsuccess = function () {
        const db = opening.result;
        if (!db.objectStoreNames.contains(OLD_STORE)) {
          db.close();
          resolve(files);
          return;
        }
        const start = folder + "/";
        const reading = db.transaction(OLD_STORE, "readonly");
        const cursor = reading.objectStore(OLD_STORE).openCursor();
        cursor.onsuccess = function () {
          const at = cursor.result;
          if (!at) return;
          const key = String(at.key);
          if (key.startsWith(start) && key.indexOf("/", start.length) < 0) {
            const trouble = oldRecordTrouble(at.value);
            if (trouble) {
              console.error("WebStorage: the old saved record \"" + key + "\" is set aside, not used (" + trouble + ")");
            } else {
              files.set(key.slice(start.length), text(at.value.contents));
            }
          }
          at.continue();
        };
        reading.oncomplete = function () { db.close(); resolve(files); };
        reading.onerror = reading.onabort = function (event) {
          if (event) event.preventDefault();
          db.close();
          resolve(files);
        };
      };
    });
  }

  // Reads the saves into `into` (a folder of the game's file system) and
  // answers once: "ready" (this tab saves), "elsewhere" (another tab does;
  // read, never written), "refused" or "timed-out" (nothing read).
  function open(into, timeoutMs, answer) {
    folder = into;
    Module.webStorage = state;
    let answered = false;
    function done(outcome, reason) {
      if (answered) return;
      answered = true;
      state.state = outcome;
      state.reason = reason || "";
      if (outcome !== "ready") tell(outcome);
      if (outcome !== "ready" && releaseLock) releaseLock();  // a tab that does not save holds nothing
      answer(outcome, state.reason);
    }
    setTimeout(function () { done("timed-out", "no answer in " + timeoutMs + " ms"); }, timeoutMs);
    try {
      storage = window.localStorage;
      if (!storage) throw new Error("this browser has no localStorage");
    } catch (e) {
      done("refused", String(e && e.message || e));
      return;
    }
    takeLock().then(function (mine) {
      const files = storedFiles();
      const fromOld = files.size || storage.getItem(IMPORTED) ? Promise.resolve(null) : oldFiles();
      return fromOld.then(function (old) {
        if (answered) return;
        Module.FS.mkdirTree(folder);
        for (const [name, value] of files) {
          seen.set(keyOf(name), value);
          Module.FS.writeFile(folder + "/" + name, bytes(value));
        }
        for (const [name, value] of old || []) Module.FS.writeFile(folder + "/" + name, bytes(value));
        if (mine && old) {
          try {
            storage.setItem(IMPORTED, "1");
          } catch (e) {
            // the import is tried again next visit
          }
        }
        done(mine ? "ready" : "elsewhere", mine ? "" : "another tab holds the saves");
      });
    }).catch(function (e) {
      done("refused", String(e && e.message || e));
    });
  }

  function stop(problem, line) {
    state.failures++;
    if (state.problem === problem) return;
    state.problem = problem;
    if (problem === "elsewhere") state.state = "elsewhere";
    console.error(line);
    tell(problem);
  }

  // Writes every file of the folder that changed and forgets the ones
  // that are gone; nothing unless this tab holds the saves.
  function persist() {
    if (state.state !== "ready") return;
    const present = new Map();
    for (const name of Module.FS.readdir(folder)) {
      if (name === "." || name === ".." || name.endsWith(".lock") || name.indexOf(".tmp") >= 0) continue;
      const path = folder + "/" + name;
      if (!Module.FS.isFile(Module.FS.stat(path).mode)) continue;
      present.set(keyOf(name), text(Module.FS.readFile(path)));
    }
    for (const key of seen.keys()) if (!present.has(key)) present.set(key, null);
    const last = (key) => (seen.has(key) ? seen.get(key) : null);
    for (const key of present.keys()) {
      if (storage.getItem(key) !== last(key)) {
        stop("elsewhere", "WebStorage: another tab saved the game meanwhile; this one stops saving, so as not to " +
          "write over it (\"" + key + "\")");
        return;
      }
    }
    for (const [key, value] of present) {
      if (value === last(key)) continue;
      try {
        if (value === null) storage.removeItem(key);
        else storage.setItem(key, value);
      } catch (e) {
        stop("full", "WebStorage: the browser did not keep the settings (" + (e && e.name) + ": " +
          (e && e.message) + "); progress is kept in memory and saved again at the next change");
        return;
      }
      seen.set(key, value);
    }
    state.saves++;
    if (state.problem === "full") {
      state.problem = "";
      tell("");
    }
  }

  window.BlockriseSaves = { open: open, persist: persist };
})();
