// The page's picture worker: decodes the game's PNGs off the page's thread
// with the engine's own decoder (pictures.js and .wasm, built from the same
// code as the game) and answers each job with its RGBA rows, transferred.
// A picture goes back in pieces of at most 1 MB, one message each, so the
// page copies it a piece at a time between its frames.
//   in:  { ticket, width, height, png: ArrayBuffer }
//   out: { ticket, ok: true, size, offset, piece: ArrayBuffer, heap } for each piece,
//        { ticket, ok: false, heap } when it is refused,  or  { failed: why }
"use strict";
importScripts("pictures.js");

const kPiece = 1 << 20;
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
  const size = decoder._pictures_size();
  for (let offset = 0; offset < size; offset += kPiece) {
    const piece = decoder.HEAPU8.slice(at + offset, at + Math.min(size, offset + kPiece));
    postMessage({ ticket: job.ticket, ok: true, size: size, offset: offset, piece: piece.buffer, heap: heap },
                [piece.buffer]);
  }
  decoder._pictures_release();
}

// Jobs that come before the decoder is ready wait for it, in order.
onmessage = function (event) {
  ready.then(function (decoder) { answer(decoder, event.data); });
};
