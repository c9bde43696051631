// The page around the web game: the canvas kept at 2:3 in the middle of the
// window and sharp on high-DPI screens, one game frame per display refresh,
// the mouse and the first finger as the game's one touch, Escape and
// Backspace as the back key (and the browser's back while a level, its map
// or its result screen is up: there leaving the page by mistake would lose
// the round; on the main menu it leaves the page as usual), a hidden page as the game in the background, a
// lost WebGL context given back to the game, the loading bar, the picture
// worker that decodes the game's pictures off this thread, and plain
// messages where the game cannot run. Beside it: where the game stands and
// what fills the screen around it (layout.js), the assets after the main
// menu's, for which input waits (more-files.js), and the service worker for
// playing offline (offline.js). Options from the address:
//   ?log=all      every log line in the console (else errors and warnings)
//   ?seed=N       seed the game's random generator
//   ?manual=1     no frame loop: the test calls Module._blockrise_frames(n)
//   ?readback=1   keep the drawn frame readable between frames (tests)
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const bar = document.querySelector("#bar > div");
  const loading = document.getElementById("loading");
  const status = document.getElementById("status");
  const message = document.getElementById("message");
  const thanks = document.getElementById("thanks");
  const query = new URLSearchParams(location.search);
  const options = {
    log: query.get("log") === "all" ? 1 : 0,
    seed: query.has("seed") ? parseInt(query.get("seed"), 10) : -1,
    manual: query.get("manual") === "1" ? 1 : 0,
    readback: query.get("readback") === "1" ? 1 : 0,
  };

  function showMessage(text) {
    loading.style.display = "none";
    canvas.style.display = "none";
    message.textContent = text;
    message.style.display = "flex";
  }

  function webGlAvailable() {
    try {
      const probe = document.createElement("canvas");
      return !!(window.WebGLRenderingContext && probe.getContext("webgl"));
    } catch (e) {
      return false;
    }
  }

  // 2:3 inside the screen's safe area (layout.js), in CSS pixels; the drawing
  // buffer in device pixels.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const size = blockriseLayout.fit(document.getElementById("stage"));
    const cssWidth = size.width, cssHeight = size.height;
    blockriseLayout.changed();
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    const width = Math.round(cssWidth * ratio), height = Math.round(cssHeight * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      if (Module.calledRun && Module._blockrise_resize) Module._blockrise_resize(width, height);
    }
  }

  // Frame timing, read by the test and the performance notes. `longest` is
  // the longest task of the game on this thread: a frame, or taking a
  // picture from the worker (`longestPicture` of those alone). `drawn`
  // counts the frames that drew: one the same as the last is not drawn, and
  // the canvas keeps showing its picture.
  const timing = { firstFrameAt: 0, frames: 0, drawn: 0, longest: 0, longestPicture: 0, recent: [] };

  function frame() {
    const begin = performance.now();
    const drawn = Module._blockrise_frame();
    const spent = performance.now() - begin;
    timing.frames++;
    if (drawn) {
      timing.drawn++;
      blockriseLayout.paint(canvas, false);
    }
    if (!timing.firstFrameAt && drawn) timing.firstFrameAt = performance.now();
    timing.longest = Math.max(timing.longest, spent);
    timing.recent.push(spent);
    if (timing.recent.length > 600) timing.recent.shift();
  }

  // The picture worker (picture-worker.js): the game posts each picture it
  // will draw (the file's bytes from the package); the answer, its RGBA
  // rows in pieces, is copied into the game's memory between frames, a piece
  // a task. Nothing here ever waits for it: a picture the game must draw
  // first it decodes itself.
  const pictures = { worker: null, posted: 0, answered: 0, used: 0, failed: "", workerHeap: 0 };
  const filling = { ticket: -1, size: 0, copied: 0 };  // the picture whose pieces come in

  function pictureFailed(why) {
    if (!pictures.worker) return;
    pictures.worker.terminate();
    pictures.worker = null;
    pictures.failed = why;
    const size = Module.lengthBytesUTF8(why) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(why, text, size);
    Module._blockrise_pictures_failed(text);
    Module._free(text);
  }

  function pictureArrived(event) {
    const begin = performance.now();
    const answer = event.data;
    if (answer.failed) {
      pictureFailed(answer.failed);
      return;
    }
    pictures.workerHeap = Math.max(pictures.workerHeap, answer.heap || 0);
    let ok = false;
    if (answer.ok && answer.piece instanceof ArrayBuffer) {
      if (answer.offset === 0) {
        filling.ticket = answer.ticket;
        filling.size = answer.size;
        filling.copied = 0;
      }
      // Pieces come in order, one picture after the other; anything else is not used.
      if (answer.ticket !== filling.ticket || answer.offset !== filling.copied) return;
      const at = Module._blockrise_picture_piece(filling.size, answer.offset, answer.piece.byteLength);
      if (!at) return;
      Module.HEAPU8.set(new Uint8Array(answer.piece), at);  // the heap may have grown: read it now
      filling.copied += answer.piece.byteLength;
      if (filling.copied < filling.size) {
        record(begin);
        return;
      }
      filling.ticket = -1;
      ok = true;
    }
    pictures.answered++;
    if (Module._blockrise_picture_arrived(answer.ticket | 0, ok ? 1 : 0)) pictures.used++;
    record(begin);
  }

  function record(begin) {
    const spent = performance.now() - begin;
    timing.longestPicture = Math.max(timing.longestPicture, spent);
    timing.longest = Math.max(timing.longest, spent);
  }

  // The worker starts loading with the page, beside the game's own files,
  // so it is ready when the first screen's pictures come. One that fails
  // before the game asks for it is started again then, to fail as usual.
  let early = null;
  try {
    if (typeof Worker === "function") {
      early = new Worker("picture-worker.js");
      early.onerror = function (event) {
        event.preventDefault();
        early = null;
      };
    }
  } catch (e) {
    early = null;
  }

  // Null when it started, else why not.
  function startPictureWorker() {
    if (typeof Worker !== "function") return "this browser gives no workers";
    try {
      pictures.worker = early || new Worker("picture-worker.js");
    } catch (e) {
      return "it did not start: " + e.message;
    }
    pictures.worker.onmessage = pictureArrived;
    pictures.worker.onerror = function (event) {
      event.preventDefault();
      pictureFailed("it stopped: " + (event.message || "its script did not load"));
    };
    pictures.worker.onmessageerror = function () { pictureFailed("an answer could not be read"); };
    return null;
  }

  // 1 when the picture went to the worker, 0 when the game decodes it itself.
  function postPicture(ticket, path, width, height) {
    if (!pictures.worker) return 0;
    let png;
    try {
      png = Module.FS.readFile(path);
    } catch (e) {
      png = new Uint8Array(0);  // the worker answers "not decoded", as the game would
    }
    if (png.byteOffset !== 0 || png.byteLength !== png.buffer.byteLength) png = png.slice();
    pictures.worker.postMessage({ ticket: ticket, width: width, height: height, png: png.buffer }, [png.buffer]);
    pictures.posted++;
    return 1;
  }

  // One history entry of our own stands in front of the page while a level
  // scene runs; the browser's back takes it away and becomes the back key.
  let guarded = false;
  function guardBack() {
    if (!guarded && Module._blockrise_in_level()) {
      history.pushState({ blockrise: true }, "");
      guarded = true;
    }
  }

  function loop() {
    frame();
    if (timing.frames % 15 === 0) guardBack();
    requestAnimationFrame(loop);
  }

  function surfacePoint(event) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * canvas.width / box.width,
            (event.clientY - box.top) * canvas.height / box.height];
  }

  // One touch: the first pointer down, whether mouse, finger or pen.
  let pointer = null;
  function unlockAudio() {
    if (Module.webAudio) Module.webAudio.unlock();
  }
  function onPointer(action) {
    return function (event) {
      if (action === 0) {
        unlockAudio();
        if (pointer !== null || (event.pointerType === "mouse" && event.button !== 0)) return;
        pointer = event.pointerId;
        try { canvas.setPointerCapture(pointer); } catch (e) { /* not capturable */ }
      } else if (event.pointerId !== pointer) {
        return;
      }
      event.preventDefault();
      const [x, y] = surfacePoint(event);
      blockriseMore.deliver(function () { Module._blockrise_touch(action, x, y); });
      if (action >= 2) pointer = null;
    };
  }

  function listen() {
    canvas.addEventListener("pointerdown", onPointer(0));
    canvas.addEventListener("pointermove", onPointer(1));
    canvas.addEventListener("pointerup", onPointer(2));
    canvas.addEventListener("pointercancel", onPointer(3));
    canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    window.addEventListener("keydown", function (event) {
      unlockAudio();
      if (event.key === "Escape" || event.key === "Backspace") {
        event.preventDefault();
        if (!event.repeat) blockriseMore.deliver(function () { Module._blockrise_back(); });
      }
    });
    document.addEventListener("visibilitychange", function () {
      if (document.hidden) Module._blockrise_pause();
      else Module._blockrise_resume();
    });
    canvas.addEventListener("webglcontextlost", function (event) {
      event.preventDefault();  // asks the browser to give it back
      Module._blockrise_context_lost();
    });
    canvas.addEventListener("webglcontextrestored", function () {
      Module._blockrise_context_restored();
    });
    window.addEventListener("resize", layout);
    // A page that never scrolls or zooms: no browser gesture outside the game.
    const still = function (event) { if (event.cancelable) event.preventDefault(); };
    document.addEventListener("touchmove", still, { passive: false });
    document.addEventListener("gesturestart", still, { passive: false });
    document.addEventListener("dblclick", still, { passive: false });
    document.addEventListener("selectstart", still);
    window.addEventListener("popstate", function () {
      if (!guarded) return;
      guarded = false;
      if (Module._blockrise_in_level()) blockriseMore.deliver(function () { Module._blockrise_back(); });
    });
  }

  window.Module = {
    canvas: canvas,
    blockriseOptions: options,
    blockriseTiming: timing,
    blockrisePictures: pictures,
    blockriseStartPictureWorker: startPictureWorker,
    blockrisePostPicture: postPicture,
    // The test steps frames itself, so it sets the back guard up through this.
    blockriseGuardBack: guardBack,
    setStatus: function (text) {
      // "Downloading data... (12/34)"; a compressed download may come with
      // no sizes (firefox), and then the bar fills once it is done.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      else if (!/^Downloading/.test(text || "")) bar.style.width = "100%";
      status.textContent = text ? text.replace(/\s*\(.*\)$/, "") : "";
    },
    onGameStarted: function (withWebGl) {
      Module.blockriseStarted = withWebGl;
      if (!withWebGl) {
        showMessage("Blockrise needs WebGL, which this browser does not give. Try another browser, " +
                    "or switch on hardware acceleration in this one's settings.");
        return;
      }
      loading.style.display = "none";
      blockriseLayout.start(document.getElementById("surround"));
      listen();
      // The rest of the assets, then the service worker that keeps them all.
      blockriseMore.start(Module);
      blockriseMore.whenIn(blockriseOffline.start);
      if (!options.manual) requestAnimationFrame(loop);
    },
    // The quit question was answered yes: the game has ended. A page cannot
    // close itself, so it thanks the player and offers the way back.
    onGameEnded: function () {
      canvas.style.display = "none";
      thanks.style.display = "flex";
      thanks.querySelector("button").onclick = function () { location.reload(); };
    },
    onAbort: function () {
      showMessage("Blockrise stopped with an error. Reloading the page starts it again.");
    },
    preRun: [function () {
      layout();
    }],
  };

  if (!webGlAvailable()) {
    // No game at all: say so instead of a black canvas.
    window.Module.noWebGl = true;
    addEventListener("DOMContentLoaded", function () {
      showMessage("Blockrise needs WebGL, which this browser does not give. Try another browser, " +
                  "or switch on hardware acceleration in this one's settings.");
    });
  }
})();
