// How soon the web game's main menu is drawn on a slow phone network: the
// built page served on 127.0.0.1, Debian's chromium headless on a fresh
// profile each run, the link throttled by the devtools protocol to
// 1.6 Mbit/s down, 768 kbit/s up and 150 ms a request. A first visit (nothing
// kept), then a second on the same profile (the service worker's release).
//
//   node web_first_screen.mjs --web DIR --chromium PATH [--runs N]
//
// Prints one JSON line: the median and every run's milliseconds from the
// navigation to the first drawn frame of the main menu, and the bytes that
// crossed the link before it.
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "..", "tests", "web", "package.json"));
const puppeteer = (await import(require.resolve("puppeteer-core"))).default;
const { serve } = await import(path.join(here, "..", "platform", "web", "serve.mjs"));

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => (word.startsWith("--") ? [...pairs, [word.slice(2), all[i + 1]]] : pairs), []));
const RUNS = Number(args.runs || 5);
const LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 768e3 / 8 };

async function visit(page, cdp, url) {
  let bytes = 0;
  const count = (event) => { bytes += event.encodedDataLength; };
  cdp.on("Network.loadingFinished", count);
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.Module && Module.blockriseTiming && Module.blockriseTiming.firstFrameAt > 0,
    { timeout: 60000, polling: 50 });
  const drawnMs = await page.evaluate(() => Module.blockriseTiming.firstFrameAt);
  cdp.off("Network.loadingFinished", count);
  return { drawnMs, bytes };
}

const server = await serve(args.web, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const first = [];
const second = [];
try {
  for (let run = 0; run < RUNS; run++) {
    const profile = mkdtempSync(path.join(os.tmpdir(), "blockrise-bench-profile-"));
    const chromeArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"];
    if (process.getuid && process.getuid() === 0) chromeArgs.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath: args.chromium, headless: true, userDataDir: profile,
      args: chromeArgs, defaultViewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } });
    try {
      const page = await browser.newPage();
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", LINK);
      first.push(await visit(page, cdp, url));
      // The rest of the assets and the service worker's release, then a second visit.
      await page.waitForFunction(() => blockriseOffline.state.registered, { timeout: 120000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).active.state === "activated",
        { timeout: 120000 });
      second.push(await visit(page, cdp, url));
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.close();
}
const median = (runs) => {
  const sorted = runs.map((r) => r.drawnMs).sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
console.log(JSON.stringify({
  link: LINK,
  firstVisit: { medianMs: median(first), runsMs: first.map((r) => Math.round(r.drawnMs)), bytes: first[0].bytes },
  secondVisit: { medianMs: median(second), runsMs: second.map((r) => Math.round(r.drawnMs)), bytes: second[0].bytes },
}));
