// The assets the main menu does not need (blockrise-more.data, made by
// split-assets.mjs): fetched once the game runs, so the menu is up first,
// and written into the game's files beside the first ones. Until they are
// in, the player's touches and keys wait here and reach the game, in order,
// the moment they are (the line at the bottom says so meanwhile); a failed
// download is tried again.
"use strict";
(function () {
  const FILE = "blockrise-more.data";
  const RETRY_MS = 3000;
  const more = { state: "waiting", received: 0, total: 0, tries: 0, waiting: [], onArrived: [] };

  function say(text) {
    const line = document.getElementById("more");
    if (!line) return;
    line.textContent = text;
    line.style.display = text ? "block" : "none";
  }

  function progress() {
    if (!more.waiting.length) return;
    const share = more.total ? Math.floor(100 * more.received / more.total) : 0;
    say(more.state === "retrying" ? "The rest of the game did not load: trying again…"
                                  : "Loading the rest of the game… " + share + " %");
  }

  async function download() {
    const response = await fetch(FILE);
    if (!response.ok || !response.body) throw new Error(FILE + ": " + response.status);
    const reader = response.body.getReader();
    const pieces = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      pieces.push(value);
      more.received += value.length;
      if (!more.total) more.total = sizeFromHeader(pieces);
      progress();
    }
    return joined(pieces, more.received);
  }

  function joined(pieces, length) {
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const piece of pieces) {
      if (at >= length) break;
      const part = piece.subarray(0, length - at);
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // The whole file's size once its header is in, else 0.
  function sizeFromHeader(pieces) {
    const have = pieces.reduce((sum, piece) => sum + piece.length, 0);
    if (have < 4) return 0;
    const headerLength = new DataView(joined(pieces, 4).buffer).getUint32(0, true);
    if (have < 4 + headerLength) return 0;
    const header = JSON.parse(new TextDecoder().decode(joined(pieces, 4 + headerLength).subarray(4)));
    return 4 + headerLength + header.total;
  }

  function unpack(Module, bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const headerLength = view.getUint32(0, true);
    const header = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + headerLength)));
    let at = 4 + headerLength;
    if (at + header.total !== bytes.length) throw new Error(FILE + " is " + bytes.length + " bytes, not " + (at + header.total));
    for (const file of header.files) {
      const where = "/assets/" + file.name;
      Module.FS.mkdirTree(where.slice(0, where.lastIndexOf("/")));
      Module.FS.writeFile(where, bytes.subarray(at, at + file.size));
      at += file.size;
    }
  }

  async function fetchMore(Module) {
    more.tries++;
    more.received = 0;
    more.state = "loading";
    try {
      unpack(Module, await download());
    } catch (error) {
      more.state = "retrying";
      console.warn("Blockrise: " + (error && error.message || error) + "; trying again in " + RETRY_MS / 1000 + " s");
      progress();
      setTimeout(function () { fetchMore(Module); }, RETRY_MS);
      return;
    }
    more.state = "in";
    Module._blockrise_more_files_arrived();
    say("");
    const waiting = more.waiting.splice(0);
    for (const deliver of waiting) deliver();
    for (const then of more.onArrived.splice(0)) then();
  }

  window.blockriseMore = {
    state: more,
    start: function (Module) {
      if (more.state === "waiting") fetchMore(Module);
    },
    // Input for the game: now, or once the rest of the game is in.
    deliver: function (input) {
      if (more.state === "in") {
        input();
        return;
      }
      more.waiting.push(input);
      progress();
    },
    whenIn: function (then) {
      if (more.state === "in") then();
      else more.onArrived.push(then);
    },
  };
})();
