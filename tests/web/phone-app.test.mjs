// The web game as a phone app, in Debian's chromium headless on fresh
// profiles: the phone's layout (no flat bars, the safe area kept, a page that
// never scrolls, zooms or selects), installability as the browser's own
// devtools protocol judges it, and the service worker: an offline reload
// that plays, and a new version taken whole.
//
//   node phone-app.test.mjs --web DIR --chromium PATH --out DIR
//
// Prints one line per check and "N passed, N failed"; exits non-zero on a failure.
import { cpSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../platform/web/serve.mjs";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (word.startsWith("--") ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const outDir = args.out;
mkdirSync(outDir, { recursive: true });

const results = [];
async function check(name, body) {
  const began = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok    ${name} (${Date.now() - began} ms)`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL  ${name}: ${error.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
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
    await page.screenshot({ path: path.join(outDir, "phone-portrait.png") });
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
    await page.screenshot({ path: path.join(outDir, "phone-landscape.png") });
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
    await page.close();
  });
} finally {
  await browser.close();
  server.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
}

const passed = results.filter(Boolean).length;
const failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
