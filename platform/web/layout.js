// Where the game stands on the page: the 2:3 canvas as large as the screen's
// safe area allows, centred in it, and the rest of the screen (above and
// below on a phone held upright, beside it when held sideways, and under
// notches and rounded corners) filled with the scene's own picture: the
// canvas's outer rows and columns drawn out to the screen's edges, softened
// by the page's style. So a phone shows no flat bars, whatever its shape.
"use strict";
(function () {
  // How much of the picture's edge is drawn out, as a share of its side:
  // enough rows to carry the backdrop's own detail, few enough columns to
  // keep the buttons near the sides out of it.
  const EDGE_ROWS = 0.025;
  const EDGE_COLUMNS = 0.012;
  // The surround is drawn at this share of the screen's CSS pixels: it is
  // blurred anyway, and small copies are cheap.
  const SCALE = 0.5;
  // At most this often while frames come (clouds drift; nothing here needs more).
  const EVERY_MS = 200;

  const surround = { canvas: null, updates: 0, last: -Infinity, dirty: true };

  function insetsOf(stage) {
    const style = getComputedStyle(stage);
    const px = (v) => parseFloat(v) || 0;
    return { top: px(style.paddingTop), right: px(style.paddingRight),
             bottom: px(style.paddingBottom), left: px(style.paddingLeft) };
  }

  // The canvas's size in CSS pixels: 2:3, inside the stage's safe area.
  function fit(stage) {
    const insets = insetsOf(stage);
    const w = Math.max(1, stage.clientWidth - insets.left - insets.right);
    const h = Math.max(1, stage.clientHeight - insets.top - insets.bottom);
    const width = Math.max(1, Math.floor(Math.min(w, h * 2 / 3)));
    return { width: width, height: Math.max(1, Math.floor(width * 3 / 2)) };
  }

  // Draws the game's edges out over the surround. Called right after a frame
  // was drawn, while the canvas still holds it.
  function paint(game, force) {
    const target = surround.canvas;
    if (!target || !game.width || !game.height) return;
    const now = performance.now();
    if (!force && !surround.dirty && now - surround.last < EVERY_MS) return;
    // The surround reaches a little past the screen's edges, so its softened
    // border is off the screen.
    const room = target.getBoundingClientRect();
    const viewW = Math.max(1, Math.round(room.width * SCALE));
    const viewH = Math.max(1, Math.round(room.height * SCALE));
    if (target.width !== viewW || target.height !== viewH) {
      target.width = viewW;
      target.height = viewH;
    }
    const box = game.getBoundingClientRect();
    const x0 = (box.left - room.left) * SCALE, y0 = (box.top - room.top) * SCALE;
    const x1 = (box.right - room.left) * SCALE, y1 = (box.bottom - room.top) * SCALE;
    const sw = game.width, sh = game.height;
    const ex = Math.max(1, Math.round(sw * EDGE_COLUMNS)), ey = Math.max(1, Math.round(sh * EDGE_ROWS));
    const g = target.getContext("2d");
    g.imageSmoothingEnabled = true;
    const draw = (sx, sy, sWidth, sHeight, dx, dy, dWidth, dHeight) => {
      if (dWidth > 0 && dHeight > 0) g.drawImage(game, sx, sy, sWidth, sHeight, dx, dy, dWidth, dHeight);
    };
    // The picture itself, so the softening is seamless at its border.
    draw(0, 0, sw, sh, x0, y0, x1 - x0, y1 - y0);
    // Above, below, left and right: the outer rows and columns drawn out.
    draw(0, 0, sw, ey, x0, 0, x1 - x0, y0);
    draw(0, sh - ey, sw, ey, x0, y1, x1 - x0, viewH - y1);
    draw(0, 0, ex, sh, 0, y0, x0, y1 - y0);
    draw(sw - ex, 0, ex, sh, x1, y0, viewW - x1, y1 - y0);
    // The corners: the picture's corners drawn out.
    draw(0, 0, ex, ey, 0, 0, x0, y0);
    draw(sw - ex, 0, ex, ey, x1, 0, viewW - x1, y0);
    draw(0, sh - ey, ex, ey, 0, y1, x0, viewH - y1);
    draw(sw - ex, sh - ey, ex, ey, x1, y1, viewW - x1, viewH - y1);
    surround.last = now;
    surround.dirty = false;
    surround.updates++;
  }

  window.blockriseLayout = {
    surround: surround,
    start: function (canvas) {
      surround.canvas = canvas;
    },
    fit: fit,
    // The page's size changed: the next frame draws the surround anew.
    changed: function () {
      surround.dirty = true;
    },
    paint: paint,
  };
})();
