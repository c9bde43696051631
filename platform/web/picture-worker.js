// The page's picture worker: decodes the game's PNGs off the page's thread
// with the engine's own decoder (pictures.js and .wasm, built from the same
// code as the game) and answers each job with its RGBA rows, transferred.
//   in:  { ticket, width, height, png: ArrayBuffer }
//   out: { ticket, ok, rgba: ArrayBuffer (when ok), heap: bytes }  or  { failed: why }
"use strict";
importScripts("pictures.js");

const ready = createPictures();
ready.catch(function (error) {
  postMessage({ failed: "its decoder did not start: " + error });
});

function answer(decoder, job) {
  const png = new Uint8Array(job.png);
  const from = decoder._malloc(Math.max(1, png.length));
  decoder.HEAPU8.set(png, from);
  const at = decoder._pictures_decode(from, png.length, job.width, job.height);
  decoder._free(from);
  const heap = decoder.HEAPU8.length;
  if (!at) {
    postMessage({ ticket: job.ticket, ok: false, heap: heap });
    return;
  }
  const rgba = decoder.HEAPU8.slice(at, at + decoder._pictures_size());
  decoder._pictures_release();
  postMessage({ ticket: job.ticket, ok: true, rgba: rgba.buffer, heap: heap }, [rgba.buffer]);
}

// Jobs that come before the decoder is ready wait for it, in order.
onmessage = function (event) {
  ready.then(function (decoder) { answer(decoder, event.data); });
};
