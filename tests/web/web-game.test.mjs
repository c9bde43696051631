// The web game in a real browser: the built page served on 127.0.0.1, Debian's
// chromium headless (SwiftShader's WebGL) or firefox-esr (on a virtual
// display, Mesa's WebGL) on a fresh profile, a player's first visit. The game runs with ?manual=1, so the test steps its frames
// itself and every check is deterministic; input goes through the page's
// own event handlers (puppeteer's mouse and touchscreen).
//
//   node web-game.test.mjs --web DIR --assets DIR --browser chromium|firefox --executable PATH
//     --gles-frames PROGRAM --out DIR
//
// Prints one line per check and "N passed, N failed"; exits non-zero on a failure.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { crc32, deflateSync, gzipSync } from "node:zlib";
import { serve } from "../../platform/web/serve.mjs";
import { Checks, DESIGN, commandLine, expect, launchBrowser } from "./page-game.mjs";

const args = commandLine(process.argv.slice(2));
const outDir = args.out;
mkdirSync(outDir, { recursive: true });

// A channel may be this far off (the two GL stacks filter and round
// differently at picture edges); 99 % of the pixels must be within it.
const TOLERANCE = 8;
const MATCHING_NEEDED = 0.99;

const checks = new Checks();
const check = checks.check.bind(checks);

// --- the page's side ----------------------------------------------------

class Game {
  constructor(page) {
    this.page = page;
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: "load" });
    await this.page.waitForFunction(() => window.Module && Module.blockriseStarted !== undefined, { timeout: 30000 });
    expect(await this.page.evaluate(() => Module.blockriseStarted), "the game reported no WebGL context");
    // Touches wait for the assets after the main menu's: the steps here never do.
    await this.page.waitForFunction(() => blockriseMore.state.state === "in", { timeout: 30000 });
  }

  // `n` frames that each run a step: a frame that waits for a new screen's
  // pictures runs none, and gives the page its turn to take the worker's answers.
  async frames(n) {
    let left = n;
    for (let calls = 0; left > 0; calls++) {
      expect(calls < n + 1000, `the game waited for its pictures through ${calls} calls`);
      left -= await this.page.evaluate((count) => Module._blockrise_frames(count), left);
      if (left > 0) await this.turn();
    }
    // The last step may have brought a new screen: its frames run no step, and a touch then would be dropped.
    for (let calls = 0; await this.waiting(); calls++) {
      expect(calls < 1000, `the game waited for its pictures through ${calls} calls`);
      await this.turn();
      await this.page.evaluate(() => Module._blockrise_frames(1));
    }
  }

  turn() {
    return this.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1)));
  }

  waiting() {
    return this.page.evaluate(() => Module._blockrise_waiting_for_pictures() === 1);
  }

  seconds(s) {
    return this.frames(Math.round(s * 60));
  }

  async dump() {
    return JSON.parse(await this.page.evaluate(() => Module.UTF8ToString(Module._blockrise_dump())));
  }

  // Every node of the scene and the overlay, each with its ancestors' classes.
  async nodes() {
    const tree = await this.dump();
    const all = [];
    const walk = (node, ancestors) => {
      if (!node) return;
      all.push({ ...node, ancestors });
      for (const child of node.children || []) walk(child, [...ancestors, node.class]);
    };
    walk(tree.scene, []);
    walk(tree.overlay, ["overlay"]);
    return all;
  }

  async find(predicate) {
    return (await this.nodes()).find(predicate);
  }

  // What is on screen, for failure messages: the scene's layers and the overlay.
  async summary() {
    const tree = await this.dump();
    const layers = (tree.scene?.children || []).map((n) => n.class).join(", ");
    return `${tree.scene?.class}[${layers}]${tree.overlay ? " + " + tree.overlay.class : ""}`;
  }

  async has(className) {
    return (await this.find((n) => n.class === className)) !== undefined;
  }

  // Where a design point (origin bottom-left) is on the page.
  async pagePoint(x, y) {
    const box = await this.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + (x / DESIGN.width) * box.width, y: box.top + (1 - y / DESIGN.height) * box.height };
  }

  async click(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.mouse.click(p.x, p.y);
  }

  async tapWithFinger(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Clicks the centre of the first visible node that matches, then lets `after` seconds pass.
  async clickNode(predicate, what, after = 0.5) {
    const node = await this.find((n) => n.visible !== false && predicate(n));
    expect(node, `no ${what} on screen (${await this.summary()})`);
    const [x, y, w, h] = node.box;
    await this.click(x + w / 2, y + h / 2);
    await this.seconds(after);
  }

  clickFrame(name, after) {
    return this.clickNode((n) => n.frame === name || n.image === name, name, after);
  }

  async labelText(className, x, y) {
    const label = await this.find((n) => n.class === "CharMapLabel" && n.ancestors.includes(className) &&
      Math.abs(n.pos[0] - x) < 1 && Math.abs(n.pos[1] - y) < 1);
    return label ? label.text : undefined;
  }

  score() {
    return this.labelText("PanelLayer", 400, 880);
  }

  clock() {
    return this.labelText("PanelLayer", 230, 880);
  }

  // The canvas as RGBA rows from the top, read through a 2D canvas.
  async canvasPixels() {
    const frame = await this.page.evaluate(() => {
      const source = Module.canvas;
      const copy = document.createElement("canvas");
      copy.width = source.width;
      copy.height = source.height;
      const g = copy.getContext("2d");
      g.drawImage(source, 0, 0);
      const bytes = g.getImageData(0, 0, copy.width, copy.height).data;
      let text = "";
      for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
      return { width: copy.width, height: copy.height, data: btoa(text) };
    });
    return fromBase64(frame);
  }

  async screenshot(file) {
    const canvas = await this.page.$("#canvas");
    await canvas.screenshot({ path: file });
  }
}

// --- frames ---------------------------------------------------------------

// Pixels cross from the page as base64: a long array of numbers is slow to
// hand over (firefox's WebDriver BiDi sends every number as an object).
function fromBase64(frame) {
  return { ...frame, data: Buffer.from(frame.data, "base64") };
}

function decodePng(page, file) {
  return browserDecodes(page, readFileSync(file).toString("base64"));
}

function compareFrames(a, b) {
  expect(a.width === b.width && a.height === b.height, `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const pixels = a.width * a.height;
  let matching = 0;
  let largest = 0;
  const diff = new Uint8ClampedArray(pixels * 4);
  for (let i = 0; i < pixels; i++) {
    let gap = 0;
    for (let c = 0; c < 3; c++) gap = Math.max(gap, Math.abs(a.data[i * 4 + c] - b.data[i * 4 + c]));
    largest = Math.max(largest, gap);
    const ok = gap <= TOLERANCE;
    if (ok) matching++;
    diff[i * 4] = ok ? a.data[i * 4] / 4 : 255;
    diff[i * 4 + 1] = ok ? a.data[i * 4 + 1] / 4 : 0;
    diff[i * 4 + 2] = ok ? a.data[i * 4 + 2] / 4 : 255;
    diff[i * 4 + 3] = 255;
  }
  return { share: matching / pixels, largest, diff, width: a.width, height: a.height };
}

async function writeRgbaPng(page, frame, file) {
  const base64 = await page.evaluate((f) => {
    const c = document.createElement("canvas");
    c.width = f.width;
    c.height = f.height;
    const rgba = Uint8ClampedArray.from(atob(f.data), (ch) => ch.charCodeAt(0));
    c.getContext("2d").putImageData(new ImageData(rgba, f.width, f.height), 0, 0);
    return c.toDataURL("image/png").split(",")[1];
  }, { width: frame.width, height: frame.height, data: Buffer.from(frame.data).toString("base64") });
  writeFileSync(file, Buffer.from(base64, "base64"));
}

async function expectAlike(page, name, a, b) {
  const result = compareFrames(a, b);
  if (result.share >= MATCHING_NEEDED) return result;
  await writeRgbaPng(page, a, path.join(outDir, `${name}-web.png`));
  await writeRgbaPng(page, b, path.join(outDir, `${name}-other.png`));
  await writeRgbaPng(page, { width: result.width, height: result.height, data: result.diff }, path.join(outDir, `${name}-diff.png`));
  throw new Error(`${name}: ${(100 * result.share).toFixed(2)} % of pixels within ${TOLERANCE} (largest gap ${result.largest}); ` +
    `see ${path.join(outDir, name + "-diff.png")}`);
}

// --- pictures -------------------------------------------------------------

// A PNG of `width` x `height` RGBA pixels, all transparent black.
function blankPng(width, height) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0, 0);
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits a channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);  // filter 0, zeros
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

// Asks a picture worker of its own (the page's script) to decode each job:
// [{ png: base64, width, height }] -> [{ ok, bytes, rgba (base64, when asked) }].
function workerDecodes(page, jobs, keepPixels) {
  return page.evaluate(async (list, keep) => {
    const worker = new Worker("picture-worker.js");
    const answers = [];
    try {
      for (const [ticket, job] of list.entries()) {
        const png = Uint8Array.from(atob(job.png), (c) => c.charCodeAt(0));
        // The pieces in order, up to the last one (or the refusal).
        const answer = await new Promise((resolve, reject) => {
          let rgba = null;
          let copied = 0;
          worker.onmessage = (e) => {
            const m = e.data;
            if (m.ticket !== ticket) reject(new Error(`answer ${m.ticket} to job ${ticket}`));
            if (!m.ok) return resolve({ ok: false, bytes: 0 });
            if (m.offset !== copied) reject(new Error(`a piece at ${m.offset}, not ${copied}`));
            if (!rgba) rgba = new Uint8Array(m.size);
            rgba.set(new Uint8Array(m.piece), m.offset);
            copied += m.piece.byteLength;
            if (copied < m.size) return;
            let text = "";
            for (let i = 0; keep && i < rgba.length; i += 32768) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 32768));
            resolve({ ok: true, bytes: copied, rgba: keep ? btoa(text) : null });
          };
          worker.onerror = (e) => reject(new Error(e.message));
          worker.postMessage({ ticket, width: job.width, height: job.height, png: png.buffer }, [png.buffer]);
        });
        answers.push(answer);
      }
    } finally {
      worker.terminate();
    }
    return answers;
  }, jobs, keepPixels).then((answers) => answers.map((a) => ({ ...a, rgba: a.rgba && Buffer.from(a.rgba, "base64") })));
}

// What the browser's own PNG decoder makes of a file, unpremultiplied as far as a 2D canvas allows.
function browserDecodes(page, base64) {
  return page.evaluate(async (data) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
      { premultiplyAlpha: "none", colorSpaceConversion: "none" });
    const c = document.createElement("canvas");
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const pixels = g.getImageData(0, 0, c.width, c.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 32768) text += String.fromCharCode.apply(null, pixels.subarray(i, i + 32768));
    return { width: c.width, height: c.height, data: btoa(text) };
  }, base64).then(fromBase64);
}

// --- the board --------------------------------------------------------------

// A block to touch whose every neighbour within three cells holds a block:
// whatever the target shape, it fits there. Cells come from the blocks' drawn
// boxes (80 design units each); only blocks well inside the screen, clear of
// the HUD's bars, count as touchable.
async function matchingBlock(game) {
  const blocks = (await game.nodes()).filter((n) => n.class === "Tesk" && n.visible !== false);
  const cell = (b) => [Math.round(b.box[0] / 80), Math.round(b.box[1] / 80)];
  const occupied = new Set(blocks.map((b) => cell(b).join(",")));
  for (const b of blocks) {
    const [x, y, w, h] = b.box;
    if (y < 160 || y + h > 800) continue;
    const [c, r] = cell(b);
    let surrounded = true;
    for (let dc = -3; dc <= 3 && surrounded; dc++) {
      for (let dr = -3; dr <= 3 && surrounded; dr++) {
        const cc = c + dc;
        if (cc < 0 || cc > 7) continue;  // the board's edge: shapes turn inward there
        if (Math.abs(dc) + Math.abs(dr) <= 3 && !occupied.has(`${cc},${r + dr}`)) surrounded = false;
      }
    }
    if (surrounded) return { x: x + w / 2, y: y + h / 2 };
  }
  return null;
}

// --- the run ------------------------------------------------------------------

const server = await serve(args.web, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser(args.browser || "chromium", args.executable || args.chromium);
let page = await browser.newPage();
const consoleLines = [];
const watch = (p) => {
  p.on("console", (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  p.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
};
watch(page);
let game = new Game(page);
const figures = {};

try {
  await check("first visit on a fresh profile: the main menu equals the native GL ES frame", async () => {
    execFileSync(args["gles-frames"], ["--gtest_filter=SceneFrames.TheMainMenu"], { stdio: "ignore" });
    const reference = path.join(path.dirname(args["gles-frames"]), "..", "frames", "main-menu-gles.png");
    await game.open(base + "?manual=1&readback=1&seed=1");
    expect(await game.has("MainMenuLayer") === false, "the menu is up before its first frame");
    // The menu's pictures went to the page's worker; its answers come between frames.
    await page.waitForFunction(() => Module.blockrisePictures.posted > 0 &&
      Module.blockrisePictures.answered === Module.blockrisePictures.posted, { timeout: 30000 });
    const pictures = await page.evaluate(() => ({ ...Module.blockrisePictures, worker: undefined }));
    expect(pictures.used === pictures.posted && !pictures.failed, `the worker's pictures: ${JSON.stringify(pictures)}`);
    figures.menuPicturesFromWorker = pictures.used;
    await game.frames(61);  // as the native frame: the scene's first frame, then one second
    expect(await game.has("MainMenuLayer"), "no main menu");
    const bar = await page.evaluate(() => document.querySelector("#bar > div").style.width);
    expect(parseFloat(bar) === 100, `the loading bar stopped at ${bar}`);
    const web = await game.canvasPixels();
    const native = await decodePng(page, reference);
    const result = await expectAlike(page, "main-menu", web, native);
    figures.menuMatching = result.share;
    await game.screenshot(path.join(outDir, "web-menu.png"));
  });

  await check("a lost and restored WebGL context draws the same frame again", async () => {
    const before = await game.canvasPixels();
    await page.evaluate(() => {
      Module.lossSeen = 0;
      Module.canvas.addEventListener("webglcontextlost", () => Module.lossSeen++, { once: true });
      Module.blockriseLoseContext = Module.canvas.getContext("webgl").getExtension("WEBGL_lose_context");
      Module.blockriseLoseContext.loseContext();
    });
    await page.waitForFunction(() => Module.lossSeen === 1);
    await game.frames(2);  // nothing is drawn while it is lost
    await page.evaluate(() => new Promise((resolve) => {
      Module.canvas.addEventListener("webglcontextrestored", () => setTimeout(resolve, 0), { once: true });
      Module.blockriseLoseContext.restoreContext();
    }));
    await game.frames(1);
    const after = await game.canvasPixels();
    await expectAlike(page, "context-restored", after, before);
  });

  await check("sound starts with the first touch, and the settings' boxes switch its gains", async () => {
    const state = () => page.evaluate(() => (Module.webAudio && Module.webAudio.context ? Module.webAudio.context.state : "none"));
    const gains = () => page.evaluate(() => [Module.webAudio.musicGain.gain.value, Module.webAudio.effectsGain.gain.value]);
    expect(await state() !== "running", "audio ran before any touch");
    await game.clickFrame("u_mm_set01.png", 0.5);  // the first touch: the settings dialog
    await page.waitForFunction(() => Module.webAudio.context && Module.webAudio.context.state === "running", { timeout: 5000 });
    await game.frames(1);
    const music = await page.evaluate(() => Module.webAudio.track && Module.webAudio.track.name);
    expect(music === "menu.mp3", `the menu's music is not the track (${music})`);
    const boxes = (await game.nodes()).filter((n) => n.class === "ToggleMenuItem" && n.ancestors.includes("SetLayer"));
    expect(boxes.length === 2, `the settings show ${boxes.length} boxes`);
    const clickBox = async (box) => {
      const [x, y, w, h] = box.box;
      await game.click(x + w / 2, y + h / 2);
      await game.frames(5);
    };
    const cases = [[boxes[0], [1, 0]], [boxes[1], [0, 0]], [boxes[0], [0, 1]], [boxes[1], [1, 1]]];
    for (const [box, wanted] of cases) {
      await clickBox(box);
      const now = await gains();
      expect(now[0] === wanted[0] && now[1] === wanted[1], `music and effects gains ${now}, wanted ${wanted}`);
    }
    await game.clickFrame("set_close01.png", 0.5);
    expect(!(await game.has("SetLayer")), "the settings do not close");
  });

  await check("play: the first-run help, the map, level 1, a computed match, the score shows 20", async () => {
    await game.clickFrame("u_mm_play.png", 0.5);
    expect(await game.has("HelpLayer"), "the first play shows no help");
    for (let page = 0; page < 20 && await game.has("HelpLayer"); page++) {
      await game.clickNode((n) => n.ancestors.includes("HelpLayer") && /Item/.test(n.class), "help button", 0.5);
    }
    expect(!(await game.has("HelpLayer")), "the help does not close");
    await game.seconds(1);
    expect(await game.has("MapLayer"), "no map after the help");
    // The first open level's button: the map opens on level 1 for a new player.
    await game.clickNode((n) => n.ancestors.includes("MapLayer") && /Item/.test(n.class) && n.image === "u_map_blue.png" &&
      n.enabled, "level 1 button", 1);
    expect(await game.has("ReadyLayer"), "no ready board for level 1");
    await game.clickFrame("g_play.png", 1);
    expect(await game.has("TeskLayer"), "no board after play");
    let block = null;
    for (let wait = 0; wait < 30 && !block; wait++) {
      await game.seconds(1);
      block = await matchingBlock(game);
    }
    expect(block, "no block where the shape surely fits rose into reach");
    expect(await game.score() === "0", `the score starts at ${await game.score()}`);
    await game.screenshot(path.join(outDir, "web-level.png"));
    await game.tapWithFinger(block.x, block.y);  // a finger, as on a phone
    await game.seconds(1.2);  // the next one-second tick shows the score
    expect(await game.score() === "20", `the score shows ${await game.score()}`);
  });

  await check("a hidden page pauses the level's clock and its music, a shown one resumes both", async () => {
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    const track = () => page.evaluate(() => Module.webAudio.track && { name: Module.webAudio.track.name, playing: Module.webAudio.track.playing });
    const start = await game.clock();
    const before = await track();
    expect(before && before.name === "ingame.mp3" && before.playing, `the level's music does not play: ${JSON.stringify(before)}`);
    await setHidden(true);
    await game.seconds(3);
    const hidden = await game.clock();
    expect(hidden === start, `the clock ran while hidden: ${start} -> ${hidden}`);
    expect((await track()).playing === false, "the music plays on in a hidden page");
    expect(!(await game.has("PauseLayer")), "hiding showed the pause board");
    await setHidden(false);
    await game.seconds(3.05);
    const shown = await game.clock();
    expect((await track()).playing === true, "the music did not resume");
    const secondsOf = (t) => t.split(":").reduce((m, s) => m * 60 + Number(s), 0);
    expect(secondsOf(shown) - secondsOf(start) === 3, `the clock went ${start} -> ${shown} in 3 s after showing`);
  });

  await check("the back key: Escape and the browser's back pause a level; the store question asks, saying nothing is charged", async () => {
    await page.keyboard.press("Escape");  // the level pauses
    await game.frames(30);
    expect(await game.has("PauseLayer"), "Escape did not pause the level");
    await page.keyboard.press("Escape");  // and resumes
    await game.frames(30);
    expect(!(await game.has("PauseLayer")), "Escape did not resume the level");
    await page.evaluate(() => Module.blockriseGuardBack());
    await page.evaluate(() => history.back());  // the browser's back, in a level
    await page.waitForFunction(() => !history.state);
    await game.frames(30);
    expect(await game.has("PauseLayer"), "the browser's back did not pause the level");
    expect(page.url().startsWith(base), `the browser's back left the page for ${page.url()}`);
    await page.keyboard.press("Escape");
    await game.frames(30);
    // Back to the main menu: the pause board's menu button.
    await page.keyboard.press("Escape");
    await game.frames(30);
    await game.clickFrame("u_p_menu.png", 1);
    expect(await game.has("MainMenuLayer"), "no main menu after the pause board's menu button");
    await game.clickFrame("u_mm_shop.png", 1);
    expect(await game.has("ShopLayer"), "no shop");
    await game.clickFrame("u_s_buybtn.png", 0.5);
    const panel = await game.find((n) => n.class === "ModalPanel");
    expect(panel, "the purchase asked no question");
    const texts = (await game.nodes()).filter((n) => n.ancestors.includes("ModalPanel")).map((n) => n.text || "").join(" ");
    expect(/charge/i.test(texts), `the question does not say nothing is charged: "${texts}"`);
    await game.screenshot(path.join(outDir, "web-store.png"));
    await page.keyboard.press("Escape");  // cancel
    await game.frames(5);
    expect(!(await game.find((n) => n.class === "ModalPanel")), "the question stays up after cancel");
  });

  await check("the picture worker gives the browser's own pixels and refuses what the game refuses", async () => {
    const picture = readFileSync(path.join(args.assets, "u_map_bg.png"));
    const at = (png, width, height) => ({ png: png.toString("base64"), width, height });
    const [decoded] = await workerDecodes(page, [at(picture, picture.readUInt32BE(16), picture.readUInt32BE(20))], true);
    expect(decoded.ok, "the map's background did not decode");
    const theirs = await browserDecodes(page, picture.toString("base64"));
    expect(decoded.bytes === theirs.width * theirs.height * 4, `${decoded.bytes} bytes for ${theirs.width} x ${theirs.height}`);
    let opaque = 0;
    let differ = 0;
    for (let i = 0; i < decoded.bytes; i += 4) {
      const alpha = theirs.data[i + 3];
      if (decoded.rgba[i + 3] !== alpha) differ++;
      else if (alpha === 255) {
        opaque++;
        if ([0, 1, 2].some((c) => decoded.rgba[i + c] !== theirs.data[i + c])) differ++;
      }
    }
    expect(opaque > 0 && differ === 0, `${differ} pixels differ from the browser's (${opaque} opaque ones compared)`);

    const small = blankPng(8, 8);
    const cases = [
      ["the largest picture, 2048 x 2048", at(blankPng(2048, 2048), 2048, 2048), true],
      ["a side over the largest, 4097 x 8", at(blankPng(4097, 8), 4097, 8), false],
      ["more pixels than the largest, 4096 x 4096", at(blankPng(4096, 4096), 4096, 4096), false],
      ["another size than the one measured", at(small, 9, 8), false],
      ["cut short", at(picture.subarray(0, picture.length >> 1), picture.readUInt32BE(16), picture.readUInt32BE(20)), false],
      ["not a PNG", at(Buffer.from("<svg></svg>"), 8, 8), false],
      ["empty", at(Buffer.alloc(0), 8, 8), false],
    ];
    const answers = await workerDecodes(page, cases.map((c) => c[1]), false);
    const wrong = cases.filter((c, i) => answers[i].ok !== c[2] || answers[i].bytes !== (c[2] ? c[1].width * c[1].height * 4 : 0));
    expect(!wrong.length, `wrong answers: ${wrong.map((c) => c[0]).join("; ")}`);
  });

  await check("without a working picture worker the page decodes its pictures itself, saying so once", async () => {
    const reference = path.join(path.dirname(args["gles-frames"]), "..", "frames", "main-menu-gles.png");
    const cases = [
      ["a browser with no workers", () => { Object.defineProperty(window, "Worker", { value: undefined }); },
        /no picture worker \(this browser gives no workers\)/],
      ["a worker whose script does not load", () => {
        const Real = window.Worker;
        window.Worker = class extends Real { constructor(url, options) { super("no-such-worker.js", options); } };
      }, /outside decoder failed \(it stopped: /],
    ];
    for (const [what, breakWorkers, line] of cases) {
      const other = await browser.newPage();
      await other.evaluateOnNewDocument(breakWorkers);
      const lines = [];
      other.on("console", (m) => lines.push(m.text()));
      const g = new Game(other);
      await g.open(base + "?manual=1&readback=1&seed=1");
      await other.waitForFunction(() => !Module.blockrisePictures.worker, { timeout: 10000 });
      await g.frames(61);
      const frame = await g.canvasPixels();
      const native = await decodePng(other, reference);
      const used = await other.evaluate(() => Module.blockrisePictures.used);
      await other.close();
      const said = lines.filter((l) => /picture worker|outside decoder/.test(l));
      expect(said.length === 1 && line.test(said[0]), `${what}: the page said ${JSON.stringify(said)}`);
      expect(used === 0, `${what}: ${used} pictures came from a worker`);
      await expectAlike(page, `main-menu-${what.replace(/\W+/g, "-")}`, frame, native);
    }
  });

  await check("settings kept: after a reload the first play skips the help", async () => {
    const storage = await page.evaluate(() => ({ state: Module.webStorage.state, saves: Module.webStorage.saves }));
    expect(storage.state === "ready", `the browser's storage is ${storage.state}`);
    expect(storage.saves > 0, "nothing was written to the browser's storage");
    await game.open(base + "?manual=1&readback=1&seed=1");
    await game.frames(61);
    await game.clickFrame("u_mm_play.png", 1);
    expect(!(await game.has("HelpLayer")), "the help shows again: the first-run flag was lost");
    expect(await game.has("MapLayer"), "no map");
  });

  await check("a purchase confirmed, the tab closed at once after the write: the prop is kept", async () => {
    await page.keyboard.press("Escape");  // the map goes to the main menu
    await game.seconds(0.5);
    await game.clickFrame("u_mm_shop.png", 1);
    const counts = async (g) => (await g.nodes()).filter((n) => n.class === "CharMapLabel" && n.ancestors.includes("ShopLayer"))
      .map((n) => Number(n.text));
    const before = await counts(game);
    const savesBefore = await page.evaluate(() => Module.webStorage.saves);
    await game.clickFrame("u_s_buybtn.png", 0.5);
    await game.clickNode((n) => n.class === "TextLabel" && n.ancestors.includes("ModalPanel") && n.text === "Confirm", "Confirm", 0.5);
    const after = await counts(game);
    const risen = after.filter((v, i) => v === before[i] + 1).length;
    expect(risen === 1 && after.length === before.length, `the shop's numbers went ${before} -> ${after}`);
    await page.waitForFunction((n) => Module.webStorage.saves > n && !Module.webStorage.syncing, { timeout: 5000 }, savesBefore);
    await page.close();
    page = await browser.newPage();
    watch(page);
    game = new Game(page);
    await game.open(base + "?manual=1&seed=1");
    await game.frames(61);
    await game.clickFrame("u_mm_shop.png", 1);
    const kept = await counts(game);
    expect(String(kept) === String(after), `after closing the tab the shop shows ${kept}, not ${after}`);
    await page.keyboard.press("Escape");
    await game.seconds(0.5);
    await game.clickFrame("u_mm_play.png", 1);
  });

  await check("quit asks first; cancel keeps the same main menu, and the game plays on", async () => {
    await page.keyboard.press("Escape");  // the map goes to the main menu
    await game.seconds(0.5);
    expect(await game.has("MainMenuLayer"), `no main menu (${await game.summary()})`);
    // The same main menu stays: its music is not started anew, the marked track stays.
    await page.evaluate(() => { Module.webAudio.track.marked = true; });
    await game.clickFrame("u_mm_exit.png", 0.5);
    expect(await game.has("ExitLayer"), `quit asked nothing (${await game.summary()})`);
    await game.clickFrame("u_mm_cancle.png", 0.5);
    expect(await game.has("MainMenuLayer") && !(await game.has("ExitLayer")), `cancel left ${await game.summary()}`);
    expect(await page.evaluate(() => Module.webAudio.track.marked), "quit built another main menu");
    await game.clickFrame("u_mm_play.png", 1);
    expect(await game.has("MapLayer"), `the game does not play on after quit (${await game.summary()})`);
  });

  await check("a page on a high-DPI screen: the canvas keeps 2:3, centred, in device pixels (and ?log=all logs every line)", async () => {
    const wide = await browser.newPage();
    await wide.setViewport({ width: 1000, height: 800, deviceScaleFactor: 2 });
    const lines = [];
    wide.on("console", (m) => lines.push(m.text()));
    const other = new Game(wide);
    await other.open(base + "?manual=1&log=all");
    await other.frames(61);
    await other.clickFrame("u_mm_play.png", 0.5);
    expect(lines.includes("MainMenuLayer::clickPlay"), "with ?log=all the plain lines do not reach the console");
    const layout = await wide.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [Module.canvas.width, Module.canvas.height] };
    });
    await wide.close();
    expect(Math.abs(layout.width / layout.height - 2 / 3) < 0.01, `the canvas is ${layout.width} x ${layout.height}`);
    // Whole CSS pixels: the height may be a pixel short of the window's.
    expect(layout.height >= 798 && Math.abs(layout.left - (1000 - layout.width) / 2) <= 1 &&
      Math.abs(layout.top - (800 - layout.height) / 2) <= 1, `not centred: ${JSON.stringify(layout)}`);
    expect(layout.pixels[0] === layout.width * 2 && layout.pixels[1] === layout.height * 2, `drawn at ${layout.pixels} pixels`);
  });

  await check("a browser without WebGL shows a message, not a black canvas", async () => {
    const plain = await browser.newPage();
    await plain.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    });
    await plain.goto(base, { waitUntil: "load" });
    await plain.waitForFunction(() => document.getElementById("message").style.display === "flex", { timeout: 30000 });
    const text = await plain.evaluate(() => document.getElementById("message").textContent);
    const canvasShown = await plain.evaluate(() => getComputedStyle(Module.canvas).display !== "none");
    await plain.close();
    expect(/WebGL/.test(text) && !canvasShown, `the page shows "${text}" (canvas shown: ${canvasShown})`);
  });

  await check("storage refused (a private window): a clear message, and the game plays on in memory", async () => {
    const closed = await browser.newPage();
    await closed.evaluateOnNewDocument(() => {
      const refused = { get() { throw new DOMException("refused", "SecurityError"); } };
      Object.defineProperty(window, "indexedDB", refused);
      Object.defineProperty(window, "localStorage", refused);
    });
    const lines = [];
    closed.on("console", (m) => lines.push(m.text()));
    const other = new Game(closed);
    await other.open(base + "?manual=1");
    await other.frames(61);
    await other.clickFrame("u_mm_play.png", 1);
    const notice = await closed.evaluate(() => document.getElementById("notice").textContent);
    const onScreen = await other.summary();
    await closed.close();
    expect(/progress/.test(notice), `no notice on the page ("${notice}")`);
    expect(lines.some((l) => /refused its storage.*memory/.test(l)), `no log line says so: ${lines.join(" | ")}`);
    expect(/HelpLayer|GameScene/.test(onScreen), `the game did not play on: ${onScreen}`);
    expect(!lines.includes("MainMenuLayer::clickPlay"), "plain lines reach the console without ?log=all");
  });

  await check("figures: download size, first frame, level frame time, scene-change frame", async () => {
    for (const name of ["blockrise.wasm", "blockrise.js", "blockrise.data"]) {
      const bytes = readFileSync(path.join(args.web, name));
      figures[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    }
    // A free-running visit: frames by requestAnimationFrame, as a player gets them.
    const wait = (ms) => new Promise((r) => setTimeout(r, ms));
    const longestAfter = async (act) => {
      await page.evaluate(() => { Module.blockriseTiming.longest = 0; });
      await act();
      await wait(1000);
      return page.evaluate(() => Module.blockriseTiming.longest);
    };
    await page.goto(base, { waitUntil: "load" });
    await page.waitForFunction(() => Module.blockriseTiming.frames > 30, { timeout: 30000 });
    figures.firstFrameMs = await page.evaluate(() => Module.blockriseTiming.firstFrameAt);
    // A busy machine may take longer than the second measured: each click waits for its button, and
    // for no picture to be held (a touch then is dropped, as a player's would be), and is made again
    // until the next screen shows (a button may move between the look and the click: the map scrolls in).
    const clickUntil = async (predicate, what, next) => {
      const shown = (n) => n.visible !== false && predicate(n);
      for (let tries = 0; tries < 100 && !(await game.has(next)); tries++) {
        if (tries % 20 === 0 && await game.find(shown)) {
          await page.waitForFunction(() => Module._blockrise_waiting_for_pictures() === 0, { timeout: 10000 });
          await game.clickNode(predicate, what, 0);
        }
        await wait(100);
      }
      expect(await game.has(next), `no ${next} after ${what} (${await game.summary()})`);
    };
    const freeClick = (name, next) =>
      clickUntil((n) => (n.frame === name || n.image === name) && n.enabled !== false, name, next);
    const changes = [];
    changes.push(await longestAfter(() => freeClick("u_mm_play.png", "MapLayer")));  // the menu to the map
    changes.push(await longestAfter(() => clickUntil((n) => n.ancestors.includes("MapLayer") &&
      /Item/.test(n.class) && n.image === "u_map_blue.png" && n.enabled, "level 1 button", "ReadyLayer")));
    changes.push(await longestAfter(() => freeClick("g_play.png", "TeskLayer")));  // the board and the HUD come in
    figures.sceneChangeLongestMs = Math.max(...changes);
    const pictures = await page.evaluate(() => ({ ...Module.blockrisePictures, worker: undefined }));
    expect(pictures.used > 0 && !pictures.failed, `the worker's pictures on a free-running visit: ${JSON.stringify(pictures)}`);
    figures.pictures = { fromWorker: pictures.used, posted: pictures.posted, workerHeapBytes: pictures.workerHeap,
      longestTakingMs: await page.evaluate(() => Module.blockriseTiming.longestPicture) };
    figures.sceneChanges = { menuToMap: changes[0], mapToReadyBoard: changes[1], readyBoardToPlay: changes[2] };
    await wait(3000);
    figures.levelFrame = await page.evaluate(() => {
      const t = Module.blockriseTiming.recent.slice(-120).sort((a, b) => a - b);
      return { medianMs: t[Math.floor(t.length / 2)], worstMs: t[t.length - 1], frames: t.length };
    });
    // A still screen: the pause board. Frames still come every refresh; the
    // ones that would draw the same picture again are not drawn (the clouds
    // behind the board rise a pixel now and then).
    await page.keyboard.press("Escape");
    await wait(500);
    const still = async (ms) => {
      const [frames, drawn] = await page.evaluate(() => [Module.blockriseTiming.frames, Module.blockriseTiming.drawn]);
      await wait(ms);
      const [framesAfter, drawnAfter] = await page.evaluate(() => [Module.blockriseTiming.frames, Module.blockriseTiming.drawn]);
      return { framesPerSecond: (framesAfter - frames) * 1000 / ms, drawnPerSecond: (drawnAfter - drawn) * 1000 / ms };
    };
    figures.stillScreen = { screen: await game.summary(), ...(await still(2000)) };
    expect(/PauseLayer/.test(figures.stillScreen.screen), `no pause board: ${figures.stillScreen.screen}`);
    expect(figures.stillScreen.framesPerSecond > 10, `frames stopped coming: ${JSON.stringify(figures.stillScreen)}`);
    expect(figures.stillScreen.drawnPerSecond <= 6, `a still screen drew: ${JSON.stringify(figures.stillScreen)}`);
    expect(figures.firstFrameMs > 0, "no frame was drawn");
    console.log(`figures: ${JSON.stringify(figures)}`);
    writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  });
} finally {
  writeFileSync(path.join(outDir, "console.txt"), consoleLines.join("\n") + "\n");
  await browser.close();
  server.close();
}

if (checks.results.includes(false)) console.log(`the page's console: ${path.join(outDir, "console.txt")}`);
process.exit(checks.finish());
