// The game offline: this worker keeps every file of one release in a cache
// of its own and serves the game's files from it, with or without a network.
// The build (release.mjs) fills in RELEASE: its name and each file's SHA-256.
//
// A release is taken whole or not at all: installing fetches every file,
// checks each against its digest, and a file that does not match (a server
// caught half-way through an update) fails the install, so the release in
// use stays. A new release waits until no page of the old one is open, or
// until the page, told that it is ready, asks for it and reloads; a page is
// never served files of two releases.
"use strict";
const RELEASE = null;
const CACHE = "blockrise-" + RELEASE.id;
const PREFIX = "blockrise-";
// Files fetched at once while installing.
const AT_ONCE = 4;

function digestOf(buffer) {
  return crypto.subtle.digest("SHA-256", buffer).then(function (hash) {
    return btoa(String.fromCharCode.apply(null, new Uint8Array(hash)));
  });
}

async function keep(cache, name) {
  // Asked of the server anew: the browser's own cache may hold another release.
  const response = await fetch(new Request(name, { cache: "no-cache" }));
  if (!response.ok) throw new Error(name + ": " + response.status);
  const body = await response.arrayBuffer();
  if ((await digestOf(body)) !== RELEASE.files[name]) throw new Error(name + " is not of release " + RELEASE.id);
  const type = response.headers.get("Content-Type") || "application/octet-stream";
  await cache.put(name, new Response(body, { headers: { "Content-Type": type } }));
}

async function install() {
  const cache = await caches.open(CACHE);
  const names = Object.keys(RELEASE.files);
  try {
    for (let i = 0; i < names.length; i += AT_ONCE) {
      await Promise.all(names.slice(i, i + AT_ONCE).map(function (name) { return keep(cache, name); }));
    }
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", function (event) {
  event.waitUntil(install());
});

// The old releases' caches go once this one is in use.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) { return key.startsWith(PREFIX) && key !== CACHE; })
      .map(function (key) { return caches.delete(key); }));
  }));
});

// The page asks for this release once the player chose to restart into it.
self.addEventListener("message", function (event) {
  if (event.data === "take-over") self.skipWaiting();
});

// The file of this release that a request asks for, or null: the folder's
// address itself is the page, and the address's options (?seed=...) do not
// change which file it is.
function fileOf(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  return Object.prototype.hasOwnProperty.call(RELEASE.files, name) ? name : null;
}

async function answer(name, request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(name);
  // Only if the browser dropped the cache: the network, as without this worker.
  return kept || fetch(request);
}

self.addEventListener("fetch", function (event) {
  const name = fileOf(event.request);
  if (name) event.respondWith(answer(name, event.request));
});
