// The web game as a phone app, in Debian's chromium headless on fresh
// profiles: the phone's layout (no flat bars, the safe area kept, a page that
// never scrolls, zooms or selects), installability as the browser's own
// devtools protocol judges it, and the service worker: an offline reload
// that plays, and a new version taken whole.
//
//   node phone-app.test.mjs --web DIR --chromium PATH --out DIR
//
// Prints one line per check and "N passed, N failed"; exits non-zero on a failure.
import { appendFileSync, copyFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync,
  writeFileSync } from "node:fs";
import { get } from "node:http";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { release } from "../../platform/web/release.mjs";
import { serve } from "../../platform/web/serve.mjs";
import { Checks, commandLine, expect } from "./page-game.mjs";

const args = commandLine(process.argv.slice(2));
const outDir = args.out;
mkdirSync(outDir, { recursive: true });

const checks = new Checks();
const check = checks.check.bind(checks);
// page.waitForFunction, saying what did not come.
async function waitUntil(page, what, predicate, timeout, ...values) {
  try {
    await page.waitForFunction(predicate, { timeout }, ...values);
  } catch (error) {
    const pictures = await page.evaluate(() => window.Module && JSON.stringify({ ...Module.blockrisePictures, worker: undefined }))
      .catch(() => "");
    throw new Error(`${what} did not come in ${timeout / 1000} s (${error.message}; pictures ${pictures})`);
  }
}

const PHONE_UA = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/156.0.0.0 Mobile Safari/537.36";

async function launch(profile) {
  const chromeArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
  if (process.getuid && process.getuid() === 0) chromeArgs.push("--no-sandbox");
  return puppeteer.launch({ executablePath: args.chromium, headless: true, userDataDir: profile, args: chromeArgs,
    defaultViewport: { width: 640, height: 960, deviceScaleFactor: 1 } });
}

// A page as a phone gives it: touch, its pixel ratio, the page's viewport tag obeyed.
async function phonePage(browser, width, height, insets) {
  const page = await browser.newPage();
  await page.setUserAgent(PHONE_UA);
  await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  if (insets) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
  }
  return page;
}

// Free-running, as a player gets it: frames by requestAnimationFrame.
async function openGame(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.blockriseStarted !== undefined, { timeout: 30000 });
  expect(await page.evaluate(() => Module.blockriseStarted), "the game reported no WebGL context");
  await page.waitForFunction(() => Module.blockriseTiming.firstFrameAt > 0, { timeout: 30000 });
}

// The game stepped by the test (?manual=1): frames, and a click on a picture by its name.
const manual = {
  // `n` frames that each run a step: a frame that waits for a new screen's
  // pictures ends the call, and the page gets its turn for the worker's answers.
  async frames(page, n) {
    let left = n;
    for (let calls = 0; left > 0; calls++) {
      expect(calls < n + 1000, `the game waited for its pictures through ${calls} calls`);
      left -= await page.evaluate((count) => Module._blockrise_frames(count), left);
      if (left > 0) await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1)));
    }
    // The last step may have brought a new screen: until it shows, a touch would be dropped.
    for (let calls = 0; await page.evaluate(() => Module._blockrise_waiting_for_pictures() === 1); calls++) {
      expect(calls < 1000, `the game waited for its pictures through ${calls} calls`);
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1)));
      await page.evaluate(() => Module._blockrise_frames(1));
    }
  },
  async open(page, url) {
    await openGameManually(page, url);
    await manual.frames(page, 61);
  },
  async has(page, className) {
    const json = await page.evaluate(() => Module.UTF8ToString(Module._blockrise_dump()));
    return new RegExp(`"class":\\s*"${className}"`).test(json);
  },
  async click(page, picture) {
    const at = await pictureAt(page, picture);
    await page.mouse.click(at.x, at.y);
    await manual.frames(page, 30);
  },
};

// The page point at the centre of the first visible picture of that name.
async function pictureAt(page, picture) {
  const at = await page.evaluate((name) => {
    const find = (node) => {
      if (!node) return null;
      if ((node.frame === name || node.image === name) && node.visible !== false) return node.box;
      for (const child of node.children || []) {
        const found = find(child);
        if (found) return found;
      }
      return null;
    };
    const box = find(JSON.parse(Module.UTF8ToString(Module._blockrise_dump())).scene);
    const r = Module.canvas.getBoundingClientRect();
    return box && { x: r.left + (box[0] + box[2] / 2) / 640 * r.width, y: r.top + (1 - (box[1] + box[3] / 2) / 960) * r.height };
  }, picture);
  expect(at, `no ${picture} on screen`);
  return at;
}

async function openGameManually(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.blockriseStarted !== undefined, { timeout: 30000 });
  expect(await page.evaluate(() => Module.blockriseStarted), "the game reported no WebGL context");
  await page.waitForFunction(() => blockriseMore.state.state === "in", { timeout: 30000 });
  // The menu's pictures from the page's worker, which answers between frames.
  await page.waitForFunction(() => Module.blockrisePictures.posted > 0 &&
    Module.blockrisePictures.answered === Module.blockrisePictures.posted, { timeout: 30000 });
}

// Once the service worker of the page's release is in use, the page reloaded under it.
async function underServiceWorker(page) {
  await page.waitForFunction(() => blockriseOffline.state.registered, { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: "load" });
  expect(await page.evaluate(() => !!navigator.serviceWorker.controller), "the reloaded page has no service worker");
}

// A screenshot of the whole screen at two thirds of the phone's pixels (small enough to keep).
function screenshot(page, name) {
  const { width, height } = page.viewport();
  return page.screenshot({ path: path.join(outDir, name), clip: { x: 0, y: 0, width, height, scale: 2 / 3 } });
}

function canvasBox(page) {
  return page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  });
}

// The whole screen as the phone shows it, measured in the page: for each
// band of the screen outside the game, how many of its strips (8 device
// pixels across the band) are one flat colour, the share of its pixels in
// the page's own background colour, and its colour next to the game against
// the game's own edge there.
async function surroundOf(page) {
  const shot = await page.screenshot({ encoding: "base64", captureBeyondViewport: false });
  const box = await canvasBox(page);
  return page.evaluate(async (png, b) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = document.createElement("canvas");
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const W = c.width, H = c.height;
    const data = g.getImageData(0, 0, W, H).data;
    const k = W / window.innerWidth;
    // The game's box in device pixels, a pixel inside its edges.
    const gx0 = Math.ceil(b.left * k) + 1, gy0 = Math.ceil(b.top * k) + 1;
    const gx1 = Math.floor(b.right * k) - 1, gy1 = Math.floor(b.bottom * k) - 1;
    const at = (x, y) => (y * W + x) * 4;
    const mean = (x0, y0, x1, y1) => {
      const sum = [0, 0, 0];
      let n = 0;
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++, n++) for (let ch = 0; ch < 3; ch++) sum[ch] += data[at(x, y) + ch];
      return sum.map((s) => s / Math.max(1, n));
    };
    const flat = (x0, y0, x1, y1) => {
      const lo = [255, 255, 255], hi = [0, 0, 0];
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) for (let ch = 0; ch < 3; ch++) {
        const v = data[at(x, y) + ch];
        lo[ch] = Math.min(lo[ch], v);
        hi[ch] = Math.max(hi[ch], v);
      }
      return hi.every((v, ch) => v - lo[ch] <= 6);
    };
    const page = [0x10, 0x13, 0x1c];
    const bands = [];
    // [name, band box, strips along y (true) or x, the band's edge by the game, the game's edge]
    const S = 6;
    const sides = [
      ["above", [0, 0, W, gy0 - 1], true, [gx0, gy0 - 1 - S, gx1, gy0 - 1], [gx0, gy0, gx1, gy0 + S]],
      ["below", [0, gy1 + 1, W, H], true, [gx0, gy1 + 1, gx1, gy1 + 1 + S], [gx0, gy1 - S, gx1, gy1]],
      ["left", [0, gy0, gx0 - 1, gy1], false, [gx0 - 1 - S, gy0, gx0 - 1, gy1], [gx0, gy0, gx0 + S, gy1]],
      ["right", [gx1 + 1, gy0, W, gy1], false, [gx1 + 1, gy0, gx1 + 1 + S, gy1], [gx1 - S, gy0, gx1, gy1]],
    ];
    for (const [name, [x0, y0, x1, y1], alongY, outside, inside] of sides) {
      if (x1 - x0 < 8 || y1 - y0 < 8) continue;  // no band on this side
      let strips = 0, flatStrips = 0, pagePixels = 0;
      const length = alongY ? y1 - y0 : x1 - x0;
      for (let s = 0; s + 8 <= length; s += 8, strips++) {
        if (alongY ? flat(x0, y0 + s, x1, y0 + s + 8) : flat(x0 + s, y0, x0 + s + 8, y1)) flatStrips++;
      }
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) {
        const i = at(x, y);
        if ([0, 1, 2].every((ch) => Math.abs(data[i + ch] - page[ch]) <= 3)) pagePixels++;
      }
      const near = mean(...outside), edge = mean(...inside);
      bands.push({ name, strips, flatStrips, pageShare: pagePixels / ((x1 - x0) * (y1 - y0)),
        gap: Math.max(...near.map((v, ch) => Math.abs(v - edge[ch]))) });
    }
    return { width: W, height: H, bands };
  }, shot, box);
}

function expectNoFlatBars(surround, sidesWanted, what) {
  const names = surround.bands.map((b) => b.name).sort().join(",");
  expect(names === sidesWanted.slice().sort().join(","), `${what}: bands ${names}, not ${sidesWanted}`);
  for (const band of surround.bands) {
    expect(band.flatStrips === 0, `${what}: ${band.flatStrips} of ${band.strips} strips ${band.name} the game are one flat colour`);
    expect(band.pageShare < 0.01, `${what}: ${(100 * band.pageShare).toFixed(1)} % of the band ${band.name} is the page's background`);
    // The screen around the game carries the game's picture on from its edge.
    expect(band.gap < 48, `${what}: the band ${band.name} differs from the game's edge by ${band.gap.toFixed(0)}`);
  }
}

// --- the run ------------------------------------------------------------------

const server = await serve(args.web, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const profiles = [];
function freshProfile() {
  const dir = mkdtempSync(path.join(os.tmpdir(), "blockrise-phone-profile-"));
  profiles.push(dir);
  return dir;
}
let browser = await launch(freshProfile());

try {
  await check("a phone held upright, 390 x 844: the 2:3 game full width, the scene's art above and below", async () => {
    const page = await phonePage(browser, 390, 844);
    await openGame(page, base + "?seed=1");
    await page.waitForFunction(() => blockriseLayout.surround.updates > 0, { timeout: 10000 });
    const box = await canvasBox(page);
    expect(Math.abs(box.width - 390) <= 1 && Math.abs(box.width / box.height - 2 / 3) < 0.01,
      `the game is ${box.width} x ${box.height}`);
    expect(Math.abs(box.top - (844 - box.bottom)) <= 1, `not centred: ${JSON.stringify(box)}`);
    expectNoFlatBars(await surroundOf(page), ["above", "below"], "upright");
    await screenshot(page, "phone-portrait.png");
    await page.close();
  });

  await check("a phone held sideways, 844 x 390: the 2:3 game centred, the scene's art beside it", async () => {
    const page = await phonePage(browser, 844, 390);
    await openGame(page, base + "?seed=1");
    await page.waitForFunction(() => blockriseLayout.surround.updates > 0, { timeout: 10000 });
    const box = await canvasBox(page);
    expect(Math.abs(box.height - 390) <= 1 && Math.abs(box.width / box.height - 2 / 3) < 0.01,
      `the game is ${box.width} x ${box.height}`);
    expect(Math.abs(box.left - (844 - box.right)) <= 1, `not centred: ${JSON.stringify(box)}`);
    expectNoFlatBars(await surroundOf(page), ["left", "right"], "sideways");
    await screenshot(page, "phone-landscape.png");
    await page.close();
  });

  await check("a turned phone draws the surround anew; notches and rounded corners stay clear of the game", async () => {
    const page = await phonePage(browser, 390, 844, { top: 47, bottom: 34, left: 0, right: 0 });
    await openGame(page, base + "?seed=1");
    const upright = await canvasBox(page);
    expect(upright.top >= 47 - 0.5 && upright.bottom <= 844 - 34 + 0.5, `upright, the game is at ${JSON.stringify(upright)}`);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, bottom: 21, left: 47, right: 47 } });
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const before = await page.evaluate(() => blockriseLayout.surround.updates);
    await page.waitForFunction((n) => blockriseLayout.surround.updates > n, { timeout: 10000 }, before);
    const sideways = await canvasBox(page);
    expect(sideways.left >= 47 - 0.5 && sideways.right <= 844 - 47 + 0.5 && sideways.bottom <= 390 - 21 + 0.5,
      `sideways, the game is at ${JSON.stringify(sideways)}`);
    expect(Math.abs(sideways.width / sideways.height - 2 / 3) < 0.01, `sideways, the game is ${sideways.width} x ${sideways.height}`);
    const pixels = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    expect(pixels[0] === Math.round(sideways.width * 3) && pixels[1] === Math.round(sideways.height * 3),
      `drawn at ${pixels} device pixels for ${sideways.width} x ${sideways.height}`);
    expectNoFlatBars(await surroundOf(page), ["below", "left", "right"], "turned");
    await page.close();
  });

  await check("the page never scrolls, zooms or selects: a swipe, a pinch, a double tap and a drag over its text", async () => {
    const page = await phonePage(browser, 390, 844);
    await openGame(page, base + "?seed=1");
    await page.evaluate(() => { document.getElementById("notice").textContent = "A line of the page's own text."; });
    const cdp = await page.createCDPSession();
    const still = async (what) => {
      const state = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale,
        top: visualViewport.offsetTop, left: visualViewport.offsetLeft, selected: String(getSelection()) }));
      expect(state.x === 0 && state.y === 0 && state.scale === 1 && state.top === 0 && state.left === 0 && state.selected === "",
        `after ${what}: ${JSON.stringify(state)}`);
    };
    // Up and down over the surround and over the game.
    for (const [x, from, to] of [[195, 40, 600], [195, 800, 30], [195, 300, 700]]) {
      await cdp.send("Input.synthesizeScrollGesture", { x, y: from, yDistance: to - from, gestureSourceType: "touch", speed: 2000 });
    }
    await still("swipes");
    await cdp.send("Input.synthesizePinchGesture", { x: 195, y: 422, scaleFactor: 2.5, gestureSourceType: "touch" });
    await still("a pinch");
    await cdp.send("Input.synthesizeTapGesture", { x: 195, y: 830, tapCount: 2, gestureSourceType: "touch" });
    await still("a double tap");
    const line = await page.evaluate(() => {
      const r = document.getElementById("notice").getBoundingClientRect();
      return { left: r.left, right: r.right, y: r.top + r.height / 2 };
    });
    await page.mouse.move(line.left + 2, line.y);
    await page.mouse.down();
    await page.mouse.move(line.right - 2, line.y, { steps: 5 });
    await page.mouse.up();
    await page.mouse.click(line.left + 40, line.y, { clickCount: 3 });
    await still("a drag and a triple click over the page's text");
    await page.close();
  });
  await check("installable: the browser's own check finds no errors; the manifest's icons are the sizes it says", async () => {
    const page = await phonePage(browser, 390, 844);
    await openGame(page, base);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    expect(installabilityErrors.length === 0, `installability errors: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await cdp.send("Page.getAppManifest");
    expect(manifest.errors.length === 0, `manifest errors: ${JSON.stringify(manifest.errors)}`);
    const data = JSON.parse(manifest.data);
    const wanted = { name: "Blockrise", short_name: "Blockrise", display: "standalone", orientation: "portrait" };
    for (const [key, value] of Object.entries(wanted)) expect(data[key] === value, `the manifest's ${key} is ${data[key]}`);
    expect(/^#[0-9a-f]{6}$/.test(data.theme_color) && /^#[0-9a-f]{6}$/.test(data.background_color), "no theme colours");
    const icons = [...data.icons, { src: await page.evaluate(() => document.querySelector("link[rel=icon]").getAttribute("href")), sizes: "32x32" }];
    const purposes = data.icons.map((i) => `${i.sizes} ${i.purpose}`).sort().join(", ");
    expect(purposes === "192x192 any, 512x512 any, 512x512 maskable", `the icons: ${purposes}`);
    for (const icon of icons) {
      const size = await page.evaluate(async (src) => {
        const response = await fetch(src);
        if (!response.ok || response.headers.get("content-type") !== "image/png") return `${response.status} ${response.headers.get("content-type")}`;
        const bitmap = await createImageBitmap(await response.blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      expect(size === icon.sizes, `${icon.src} is ${size}, not ${icon.sizes}`);
    }
    // The icons as a phone shows them: the maskable one cut to a launcher's circle, the plain one beside it.
    const icon = (name) => `data:image/png;base64,${readFileSync(path.join(args.web, name)).toString("base64")}`;
    await page.close();
    const shown = await browser.newPage();
    await shown.setViewport({ width: 390, height: 220, deviceScaleFactor: 1 });
    await shown.setContent(`<body style="margin:0;background:#202428;font:16px sans-serif;color:#fff;display:flex;gap:28px;
      padding:24px;align-items:center"><figure style="margin:0;text-align:center"><img src="${icon("icon-maskable-512.png")}"
      style="width:144px;height:144px;border-radius:50%"><figcaption>${data.short_name}</figcaption></figure>
      <figure style="margin:0;text-align:center"><img src="${icon("icon-192.png")}" style="width:144px;height:144px">
      <figcaption>${data.name} ${data.version}</figcaption></figure></body>`);
    await shown.screenshot({ path: path.join(outDir, "install-icon.png") });
    await shown.close();
  });
  await check("the main menu comes up on its own part of the assets; a tap waits for the rest, which a failed download fetches again", async () => {
    // A server without the rest of the assets at first: the page's download fails and is tried again.
    const folder = mkdtempSync(path.join(os.tmpdir(), "blockrise-later-"));
    profiles.push(folder);
    cpSync(args.web, folder, { recursive: true });
    const later = readdirSync(folder).filter((name) => name.startsWith("blockrise-more.data"));
    const held = mkdtempSync(path.join(os.tmpdir(), "blockrise-held-"));
    profiles.push(held);
    for (const name of later) renameSync(path.join(folder, name), path.join(held, name));
    const site = await serve(folder, 0);
    const own = await launch(freshProfile());
    try {
      const page = await own.newPage();
      const lines = [];
      page.on("console", (m) => lines.push(`${m.type()}: ${m.text()}`));
      await page.goto(`http://127.0.0.1:${site.address().port}/?manual=1&seed=1`, { waitUntil: "load" });
      await waitUntil(page, "the game's start", () => window.Module && Module.blockriseStarted === true, 30000);
      await waitUntil(page, "the menu's pictures", () => Module.blockrisePictures.posted > 0 &&
        Module.blockrisePictures.answered === Module.blockrisePictures.posted, 30000);
      await manual.frames(page, 61);
      expect(await manual.has(page, "MainMenuLayer"), "no main menu before the rest of the assets");
      await waitUntil(page, "a failed download", () => blockriseMore.state.state === "retrying", 10000);
      await manual.click(page, "u_mm_play.png");
      const line = await page.evaluate(() => document.getElementById("more").textContent);
      expect(/did not load: trying again/.test(line), `while the tap waits the page says "${line}"`);
      expect(!(await manual.has(page, "HelpLayer")), "the tap reached the game before the rest of its assets");
      for (const name of later) renameSync(path.join(held, name), path.join(folder, name));
      await waitUntil(page, "the rest of the assets", () => blockriseMore.state.state === "in", 30000);
      await manual.frames(page, 30);
      expect(await manual.has(page, "HelpLayer"), "the waiting tap did not reach the game once the rest was in");
      const after = await page.evaluate(() => ({ line: getComputedStyle(document.getElementById("more")).display,
        tries: blockriseMore.state.tries,
        music: "ingame.mp3" in Module.webAudio.buffers || "ingame.mp3" in Module.webAudio.waiting }));
      expect(after.line === "none" && after.tries >= 2, `after: ${JSON.stringify(after)}`);
      expect(after.music, "the level's music, put aside at start, was not read once it came");
      const warnings = lines.filter((l) => /^(warn|error)/.test(l) && !/trying again|404/.test(l));
      expect(!warnings.length, `the console: ${warnings.join(" | ")}`);
      await page.close();
    } finally {
      await own.close();
      site.close();
    }
  });

  await check("offline: once visited, a reload with no server at all plays from the kept release", async () => {
    const own = await launch(freshProfile());
    const folder = mkdtempSync(path.join(os.tmpdir(), "blockrise-offline-"));
    profiles.push(folder);
    cpSync(args.web, folder, { recursive: true });
    let site = await serve(folder, 0);
    const port = site.address().port;
    try {
      const page = await own.newPage();
      await openGame(page, `http://127.0.0.1:${port}/?seed=1`);
      await underServiceWorker(page);
      site.closeAllConnections();
      await new Promise((resolve) => site.close(resolve));
      const answers = [];
      page.on("response", (r) => answers.push({ url: r.url(), worker: r.fromServiceWorker(), status: r.status() }));
      const failed = [];
      page.on("requestfailed", (r) => failed.push(r.url()));
      const lines = [];
      page.on("console", (m) => lines.push(m.text()));
      await manual.open(page, `http://127.0.0.1:${port}/?manual=1&readback=1&seed=1`);
      expect(await manual.has(page, "MainMenuLayer"), `no main menu offline; the console: ${lines.join(" | ")}`);
      await manual.click(page, "u_mm_play.png");
      expect(await manual.has(page, "HelpLayer"), "play shows no help offline");
      const notKept = answers.filter((a) => !a.worker || a.status !== 200);
      expect(!failed.length && !notKept.length && answers.length > 8,
        `offline: failed ${JSON.stringify(failed)}, not from the kept release ${JSON.stringify(notKept)}`);
      await page.close();
      // The same on a phone, as a player sees it: the level map (the help was seen), from the later assets, offline.
      const phone = await phonePage(own, 390, 844);
      await openGame(phone, `http://127.0.0.1:${port}/?seed=1`);
      await waitUntil(phone, "the rest of the assets on the phone", () => blockriseMore.state.state === "in", 30000);
      // The menu takes touches once it has come in: a second and a half of frames.
      await waitUntil(phone, "90 frames", () => Module.blockriseTiming.frames >= 90, 30000);
      const play = await pictureAt(phone, "u_mm_play.png");
      await phone.touchscreen.tap(play.x, play.y);
      await waitUntil(phone, "the map after a tap on play", () => /"class":\s*"MapLayer"/.test(Module.UTF8ToString(Module._blockrise_dump())), 10000);
      // Its pictures decoded and drawn (a still screen is not drawn again: wait on the clock).
      await waitUntil(phone, "the map's pictures", () => Module.blockrisePictures.answered === Module.blockrisePictures.posted, 10000);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await screenshot(phone, "offline-reload.png");
      await phone.close();
    } finally {
      site.close();
      await own.close();
    }
  });

  await check("a new release is taken whole: a half-updated server changes nothing; a whole one is told on the page and taken on restart", async () => {
    const own = await launch(freshProfile());
    const folder = mkdtempSync(path.join(os.tmpdir(), "blockrise-update-"));
    profiles.push(folder);
    cpSync(args.web, folder, { recursive: true });
    const site = await serve(folder, 0);
    const url = `http://127.0.0.1:${site.address().port}/`;
    try {
      const page = await own.newPage();
      await openGame(page, url + "?seed=1");
      await underServiceWorker(page);
      const served = () => page.evaluate(async () => {
        const marked = async (file) => (await (await fetch(file)).text()).includes("release two");
        return { page: await marked("page.js"), index: await marked("./"), caches: (await caches.keys()).length,
          told: getComputedStyle(document.getElementById("update")).display !== "none" };
      });
      // What the next update check finds: "installed" (waiting), or "redundant" (refused).
      const updateOutcome = () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener("updatefound", () => {
          const worker = registration.installing;
          worker.addEventListener("statechange", () => {
            if (worker.state === "installed" || worker.state === "redundant") resolve(worker.state);
          });
        }, { once: true }));
        await registration.update().catch(() => {});
        return found;
      });
      // Release two, half on the server: its worker and page, but the old page.js.
      const kept = {};
      for (const name of ["page.js", "page.js.br", "page.js.gz"]) {
        if (existsSync(path.join(folder, name))) kept[name] = readFileSync(path.join(folder, name));
      }
      appendFileSync(path.join(folder, "page.js"), "\n// release two\n");
      appendFileSync(path.join(folder, "index.html"), "<!-- release two -->\n");
      release(folder, "two");
      const whole = {};
      for (const name of Object.keys(kept)) {
        whole[name] = readFileSync(path.join(folder, name));
        copyFileSync(path.join(args.web, name), path.join(folder, name));
      }
      expect(await updateOutcome() === "redundant", "a release with a file of another was installed");
      let now = await served();
      expect(!now.page && !now.index && now.caches === 1 && !now.told, `after the half update: ${JSON.stringify(now)}`);
      // The whole of release two.
      for (const [name, bytes] of Object.entries(whole)) writeFileSync(path.join(folder, name), bytes);
      expect(await updateOutcome() === "installed", "the whole release was not installed");
      await page.waitForFunction(() => blockriseOffline.state.ready, { timeout: 10000 });
      now = await served();
      expect(!now.page && !now.index && now.told, `while release two waits: ${JSON.stringify(now)}`);
      await page.screenshot({ path: path.join(outDir, "update-ready.png") });
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#update button")]);
      await page.waitForFunction(() => window.Module && Module.blockriseStarted !== undefined, { timeout: 30000 });
      now = await served();
      expect(now.page && now.index && now.caches === 1 && !now.told, `after the restart: ${JSON.stringify(now)}`);
      await page.close();
    } finally {
      site.close();
      await own.close();
    }
  });

  await check("the server sends the build's compressed copies to a browser that takes them, and a 304 for a file it has", async () => {
    const fetchRaw = (name, headers) => new Promise((resolve, reject) => {
      get(`${base}${name}`, { headers }, (response) => {
        const chunks = [];
        response.on("data", (c) => chunks.push(c));
        response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      }).on("error", reject);
    });
    const file = readFileSync(path.join(args.web, "blockrise.wasm"));
    const cases = [
      ["gzip, deflate, br, zstd", "br", brotliDecompressSync],
      ["gzip", "gzip", gunzipSync],
      ["br;q=0, gzip", "gzip", gunzipSync],
      ["", undefined, (b) => b],
    ];
    for (const [accepted, encoding, unpack] of cases) {
      const answer = await fetchRaw("blockrise.wasm", { "Accept-Encoding": accepted });
      expect(answer.status === 200 && answer.headers["content-encoding"] === encoding,
        `"${accepted}": ${answer.status} ${answer.headers["content-encoding"]}`);
      expect(unpack(answer.body).equals(file), `"${accepted}": the bytes differ from the file`);
      expect(answer.headers.vary === "Accept-Encoding", `"${accepted}": no Vary`);
      const again = await fetchRaw("blockrise.wasm", { "Accept-Encoding": accepted, "If-None-Match": answer.headers.etag });
      expect(again.status === 304 && again.body.length === 0, `"${accepted}" again: ${again.status}`);
    }
    // A picture gains nothing from compression: none is kept.
    const png = await fetchRaw("icon-512.png", { "Accept-Encoding": "br, gzip" });
    expect(png.status === 200 && !png.headers["content-encoding"], `the icon came ${png.headers["content-encoding"]}`);
  });
} finally {
  await browser.close();
  server.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
}

process.exit(checks.finish());
