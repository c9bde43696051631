// What the browser tests share: a browser to drive (Debian's chromium
// headless, or firefox-esr over WebDriver BiDi), the checks' report, and the
// game in one page, stepped frame by frame with ?manual=1 and read through
// its scene dump.
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const DESIGN = { width: 640, height: 960 };

// `--name value` pairs of the command line.
export function commandLine(argv) {
  return Object.fromEntries(
    argv.reduce((pairs, word, i, all) => (word.startsWith("--") ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
}

// A browser on a fresh profile of its own; close() also removes the profile.
// `kind` is "chromium" or "firefox".
export async function launchBrowser(kind, executable, viewport = { width: 640, height: 960 }) {
  const profile = mkdtempSync(path.join(os.tmpdir(), `blockrise-${kind}-profile-`));
  const defaultViewport = { ...viewport, deviceScaleFactor: 1, hasTouch: true };
  let browser;
  if (kind === "firefox") {
    browser = await puppeteer.launch({
      browser: "firefox", executablePath: executable, headless: !process.env.DISPLAY, userDataDir: profile,
      defaultViewport, protocolTimeout: 60000,
      // No sound device here: Web Audio runs on firefox's stand-in for one.
      extraPrefsFirefox: { "media.cubeb.force_mock_context": true },
    });
  } else {
    const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
      "--autoplay-policy=user-gesture-required", `--window-size=${viewport.width},${viewport.height}`];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ executablePath: executable, headless: true, userDataDir: profile, args, defaultViewport });
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// One line per check, and the count at the end.
export class Checks {
  constructor() {
    this.results = [];
  }

  async check(name, body) {
    const began = Date.now();
    try {
      await body();
      this.results.push(true);
      console.log(`ok    ${name} (${Date.now() - began} ms)`);
    } catch (error) {
      this.results.push(false);
      console.log(`FAIL  ${name}: ${error.message}`);
    }
  }

  // Prints the count; the exit status for the process.
  finish() {
    const passed = this.results.filter(Boolean).length;
    const failed = this.results.length - passed;
    console.log(`${passed} passed, ${failed} failed`);
    return failed ? 1 : 0;
  }
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

export class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.lines.push(`pageerror: ${e.message}`));
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: "load" });
    await this.started();
  }

  async started() {
    await this.page.waitForFunction(() => window.Module && Module.blockriseStarted !== undefined, { timeout: 30000 });
    expect(await this.page.evaluate(() => Module.blockriseStarted), "the game reported no WebGL context");
    // Touches wait for the assets after the main menu's: the steps here never do.
    await this.page.waitForFunction(() => blockriseMore.state.state === "in", { timeout: 30000 });
  }

  // `n` frames that each run a step: a frame that waits for a new screen's
  // pictures ends the call, and the page gets its turn for the worker's answers.
  async frames(n) {
    let left = n;
    for (let calls = 0; left > 0; calls++) {
      expect(calls < n + 1000, `the game waited for its pictures through ${calls} calls`);
      left -= await this.page.evaluate((count) => Module._blockrise_frames(count), left);
      if (left > 0) await this.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1)));
    }
    // The last step may have brought a new screen: until it shows, a touch would be dropped.
    for (let calls = 0; await this.page.evaluate(() => Module._blockrise_waiting_for_pictures() === 1); calls++) {
      expect(calls < 1000, `the game waited for its pictures through ${calls} calls`);
      await this.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1)));
      await this.page.evaluate(() => Module._blockrise_frames(1));
    }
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

  async has(className) {
    return (await this.find((n) => n.class === className)) !== undefined;
  }

  // What is on screen, for failure messages: the scene's layers and the overlay.
  async summary() {
    const tree = await this.dump();
    const layers = (tree.scene?.children || []).map((n) => n.class).join(", ");
    return `${tree.scene?.class}[${layers}]${tree.overlay ? " + " + tree.overlay.class : ""}`;
  }

  // Where a design point (origin bottom-left) is on the page.
  async pagePoint(x, y) {
    const box = await this.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return { x: box.left + (x / DESIGN.width) * box.width, y: box.top + (1 - y / DESIGN.height) * box.height };
  }

  async clickNodeAt(node, after) {
    const [x, y, w, h] = node.box;
    const p = await this.pagePoint(x + w / 2, y + h / 2);
    await this.page.mouse.click(p.x, p.y);
    await this.seconds(after);
  }

  // Clicks the centre of the first visible node that matches, then lets `after` seconds pass.
  async clickNode(predicate, what, after = 0.5) {
    const node = await this.find((n) => n.visible !== false && predicate(n));
    expect(node, `no ${what} on screen (${await this.summary()})`);
    await this.clickNodeAt(node, after);
  }

  clickFrame(name, after) {
    return this.clickNode((n) => n.frame === name || n.image === name, name, after);
  }

  // The texts of a layer's number labels, in the order drawn (the shop: gold, then a count a row).
  async numbers(layer) {
    return (await this.nodes()).filter((n) => n.class === "CharMapLabel" && n.ancestors.includes(layer)).map((n) => n.text);
  }

  async panelTexts() {
    return (await this.nodes()).filter((n) => n.ancestors.includes("ModalPanel") && n.text).map((n) => n.text);
  }
}
