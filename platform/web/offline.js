// The page's side of playing offline: registers the service worker (sw.js)
// once the game is up, so its download never slows the first screen, and
// says on the page when a new release is ready, with a button that restarts
// the game into it. The game keeps running on its release until then.
"use strict";
(function () {
  const state = { registered: false, ready: false, failed: "" };

  function showReady(waiting) {
    state.ready = true;
    const box = document.getElementById("update");
    if (!box) return;
    box.style.display = "flex";
    box.querySelector("button").onclick = function () {
      navigator.serviceWorker.addEventListener("controllerchange", function () { location.reload(); });
      waiting.postMessage("take-over");
    };
  }

  // A release is ready when a worker is installed while this page has one
  // already: the first install serves the next visit, there is nothing to tell.
  function watch(registration) {
    if (registration.waiting && navigator.serviceWorker.controller) showReady(registration.waiting);
    registration.addEventListener("updatefound", function () {
      const worker = registration.installing;
      if (!worker) return;
      worker.addEventListener("statechange", function () {
        if (worker.state === "installed" && navigator.serviceWorker.controller) showReady(worker);
      });
    });
  }

  function start() {
    if (!("serviceWorker" in navigator)) {
      state.failed = "this browser has no service workers";
      return;
    }
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      state.registered = true;
      watch(registration);
    }, function (error) {
      state.failed = String(error && error.message || error);
      console.warn("Blockrise plays online only: " + state.failed);
    });
  }

  window.blockriseOffline = { state: state, start: start };
})();
