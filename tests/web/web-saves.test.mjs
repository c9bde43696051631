// The web game's saves and its own answers, in a real browser: each case on
// a fresh browser context (its own storage), the game stepped frame by
// frame (?manual=1). Two tabs at once, a reload at any moment after a
// purchase, damaged records, full storage; the quit question and the
// thanks screen; the store question's words.
//
//   node web-saves.test.mjs --web DIR --browser chromium|firefox --executable PATH
//
// Prints one line per check and "N passed, N failed"; exits non-zero on a failure.
import { serve } from "../../platform/web/serve.mjs";
import { Checks, Game, commandLine, expect, launchBrowser } from "./page-game.mjs";

const args = commandLine(process.argv.slice(2));
const server = await serve(args.web, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const gameUrl = base + "?manual=1&seed=1";
const browser = await launchBrowser(args.browser || "chromium", args.executable);
const checks = new Checks();

// `before` runs in the page before its scripts, at every load.
async function freshTab(context, before) {
  const page = await context.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  const game = new Game(page);
  await game.open(gameUrl);
  await game.frames(61);
  return game;
}

async function openShop(game) {
  await game.page.bringToFront();  // a tab behind another is hidden: the game pauses there
  await game.clickFrame("u_mm_shop.png", 1);
  expect(await game.has("ShopLayer"), `no shop (${await game.summary()})`);
}

// The shop's counts of each prop, row by row (its numbers: the gold, then each row's count and price).
async function shopCounts(game) {
  return (await game.numbers("ShopLayer")).filter((text, i) => i % 2 === 1).map(Number);
}

// Presses row `row`'s buy button (0 at the top) and confirms; the answer
// comes with the next frame, which is not stepped here.
async function buyAndConfirm(game, row) {
  const buttons = (await game.nodes()).filter((n) => /MenuItem/.test(n.class) && n.frame === "u_s_buybtn.png").sort((a, b) => b.box[1] - a.box[1]);
  expect(buttons.length === 4, `the shop shows ${buttons.length} buy buttons`);
  await game.clickNodeAt(buttons[row], 0.2);
  await game.clickNode((n) => n.class === "TextLabel" && n.ancestors.includes("ModalPanel") && n.text === "Confirm",
    "Confirm", 0);
}

function notice(game) {
  return game.page.evaluate(() => document.getElementById("notice").textContent);
}

// The settings store's text as the game writes it, with its check line.
function settingsText(entries) {
  let text = "blockrise-settings 1\n" + entries.map(([t, k, v]) => `${t} ${k} ${v}\n`).join("");
  let h = 2166136261;
  for (const byte of Buffer.from(text, "latin1")) h = Math.imul(h ^ byte, 16777619) >>> 0;
  return text + `end ${entries.length} ${h.toString(16).padStart(8, "0")}\n`;
}

// Runs `plant` in a page of the game's address before the game is first opened there.
async function beforeFirstVisit(context, plant, arg) {
  const page = await context.newPage();
  await page.goto(base + "picture-worker.js");  // a plain file: no game starts
  await page.evaluate(plant, arg);
  await page.close();
}

// A record where the earlier version of the page kept the settings: the
// browser's IndexedDB file layer, database "/data", store "FILE_DATA".
function plantOldRecord([key, kind, text]) {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open("/data", 21);
    opening.onupgradeneeded = () => {
      opening.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
    };
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      const contents = new TextEncoder().encode(text);
      const now = new Date();
      store.put({ timestamp: now, mode: 16877 }, "/data");
      store.put({ timestamp: now, mode: 16877 }, "/data/blockrise");
      const records = {
        "bad timestamp": { timestamp: "yesterday", mode: 33188, contents },
        "null contents": { timestamp: now, mode: 33188, contents: null },
        "a mode saying directory": { timestamp: now, mode: 16877, contents },
        "a number": 7,
      };
      store.put(records[kind], key);
      store.transaction.oncomplete = () => { db.close(); resolve(); };
      store.transaction.onerror = () => reject(store.transaction.error);
    };
  });
}

try {
  await checks.check("two tabs: the second says the game is open elsewhere and saves nothing; the first's purchase is kept", async () => {
    // Without Web Locks (an older browser) the check before each write still holds.
    const noLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
    const wrong = [];
    for (const [what, before] of [["with Web Locks", null], ["without Web Locks", noLocks]]) {
      const context = await browser.createBrowserContext();
      try {
        const first = await freshTab(context, before);
        const second = await freshTab(context, before);
        await openShop(first);
        const [lightnings] = await shopCounts(first);
        await buyAndConfirm(first, 0);
        await first.seconds(0.5);
        const bought = await shopCounts(first);
        expect(bought[0] === lightnings + 1, `the first tab's shop went to ${bought}`);
        await openShop(second);
        await buyAndConfirm(second, 1);
        await second.seconds(0.5);
        const secondSays = await notice(second);
        await new Promise((resolve) => setTimeout(resolve, 500));  // as a player would: not at once
        await first.page.close();
        await second.page.close();
        const later = await freshTab(context, before);
        await openShop(later);
        const kept = await shopCounts(later);
        if (String(kept) !== String(bought)) wrong.push(`${what}: a new tab's shop shows ${kept}, not the first tab's ${bought}`);
        else if (!/open in another tab/.test(secondSays) || !/without saving/.test(secondSays)) {
          wrong.push(`${what}: the second tab says "${secondSays}"`);
        }
      } catch (error) {
        wrong.push(`${what}: ${error.message}`);
      } finally {
        await context.close();
      }
    }
    expect(!wrong.length, wrong.join("; "));
  });

  await checks.check("a reload at any moment after a confirmed purchase keeps it", async () => {
    // A slow disk: the browser's IndexedDB takes 100 ms to finish each write.
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
        const writing = transaction.call(this, names, mode, ...rest);
        if (mode === "readwrite") {
          const store = writing.objectStore(writing.objectStoreNames[0]);
          const until = performance.now() + 100;
          const busy = () => { if (performance.now() < until) store.count().onsuccess = busy; };
          busy();
        }
        return writing;
      };
    });
    const game = new Game(page);
    const lost = [];
    let count = 10;
    for (const delay of [0, 0, 5, 10, 20, 30]) {
      await game.open(gameUrl);
      await game.frames(61);
      await openShop(game);
      const [before] = await shopCounts(game);
      expect(before === count, `the shop shows ${before} lightnings, not ${count}`);
      await buyAndConfirm(game, 0);
      // The frame that credits the purchase, then the reload `delay` ms later.
      await Promise.all([
        game.page.waitForNavigation({ waitUntil: "load" }),
        game.page.evaluate((ms) => {
          Module._blockrise_frames(1);
          setTimeout(() => location.reload(), ms);
        }, delay),
      ]);
      await game.started();
      await game.frames(61);
      await openShop(game);
      [count] = await shopCounts(game);
      if (count !== before + 1) lost.push(`${delay} ms`);
    }
    await game.page.close();
    expect(!lost.length, `the purchase was lost after a reload ${lost.join(", ")} after it`);
  });

  await checks.check("a damaged or unexpected record is set aside with a log line; defaults, and saving goes on", async () => {
    const stored = settingsText([["b", "first", 0], ["i", "prop_0", 3]]);
    const oldFile = "/data/blockrise/settings.txt";
    const cases = [
      ["an old record with a bad timestamp", plantOldRecord, [oldFile, "bad timestamp", stored]],
      ["an old record whose contents are null", plantOldRecord, [oldFile, "null contents", stored]],
      ["an old record whose mode says directory", plantOldRecord, [oldFile, "a mode saying directory", stored]],
      ["an old record replaced by a number", plantOldRecord, [oldFile, "a number", stored]],
      ["a record cut short", (text) => localStorage.setItem("blockrise:/data/blockrise/settings.txt", text), stored.slice(0, 30)],
      ["a record replaced by a number", () => localStorage.setItem("blockrise:/data/blockrise/settings.txt", 7), null],
    ];
    const wrong = [];
    for (const [what, plant, arg] of cases) {
      const context = await browser.createBrowserContext();
      try {
        await beforeFirstVisit(context, plant, arg);
        const game = await freshTab(context);
        await openShop(game);
        const counts = await shopCounts(game);
        const said = game.lines.filter((l) => /set aside|damaged/.test(l));
        await buyAndConfirm(game, 0);
        await game.seconds(0.5);
        await game.open(gameUrl);
        await game.frames(61);
        await openShop(game);
        const after = await shopCounts(game);
        if (counts[0] !== 10) wrong.push(`${what}: the shop starts at ${counts}, not the defaults`);
        else if (after[0] !== 11) wrong.push(`${what}: a purchase after it is not kept (${after})`);
        else if (!said.length) wrong.push(`${what}: no log line says it was set aside`);
      } catch (error) {
        wrong.push(`${what}: ${error.message}`);
      } finally {
        await context.close();
      }
    }
    expect(!wrong.length, wrong.join("; "));
  });

  await checks.check("storage full: the page tells the player, and the game plays on in memory", async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      const full = () => { throw new DOMException("the quota is used up", "QuotaExceededError"); };
      Storage.prototype.setItem = full;
      IDBObjectStore.prototype.put = full;
      IDBObjectStore.prototype.add = full;
    });
    const game = new Game(page);
    await game.open(gameUrl);
    await game.frames(61);
    await openShop(game);
    await buyAndConfirm(game, 0);
    await game.seconds(0.5);
    const counts = await shopCounts(game);
    const said = await notice(game);
    await page.keyboard.press("Escape");
    await game.seconds(0.5);
    await game.clickFrame("u_mm_play.png", 1);
    const playing = await game.summary();
    await context.close();
    expect(/full/.test(said) && /progress/.test(said), `the page says "${said}"`);
    expect(counts[0] === 11, `the purchase is not kept in memory: ${counts}`);
    expect(/HelpLayer|MapLayer/.test(playing), `the game did not play on: ${playing}`);
  });

  await checks.check("EXIT asks the quit question; yes leaves a thanks screen whose button plays again", async () => {
    const context = await browser.createBrowserContext();
    const game = await freshTab(context);
    const question = () => game.find((n) => n.class === "TextLabel" && n.ancestors.includes("ExitLayer"));
    await game.clickFrame("u_mm_exit.png", 0.5);
    const asked = await question();
    expect(asked && asked.text === "是否退出游戏？", `EXIT asked ${asked ? `"${asked.text}"` : "nothing"} (${await game.summary()})`);
    await game.clickFrame("u_mm_cancle.png", 0.5);
    expect(!(await question()), "cancel leaves the question up");
    await game.clickFrame("u_mm_exit.png", 0.5);
    await game.clickFrame("u_mm_esc.png", 0.5);
    const screen = await game.page.evaluate(() => {
      const thanks = document.getElementById("thanks");
      return { text: thanks ? thanks.textContent : "", shown: !!thanks && getComputedStyle(thanks).display !== "none",
        canvas: getComputedStyle(Module.canvas).display };
    });
    expect(screen.shown && /thanks for playing/i.test(screen.text) && screen.canvas === "none",
      `after yes the page shows ${JSON.stringify(screen)}`);
    await Promise.all([game.page.waitForNavigation({ waitUntil: "load" }), game.page.click("#thanks button")]);
    await game.started();
    await game.frames(61);
    const back = await game.has("MainMenuLayer");
    await context.close();
    expect(back, "the thanks screen's button does not lead back to the main menu");
  });

  await checks.check("the store question in the browser speaks of a test store, not the desktop", async () => {
    const context = await browser.createBrowserContext();
    const game = await freshTab(context);
    await openShop(game);
    await game.clickFrame("u_s_buybtn.png", 0.3);
    const texts = (await game.panelTexts()).join(" | ");
    await context.close();
    expect(/test store/i.test(texts) && /nothing is charged/.test(texts) && !/desktop/i.test(texts),
      `the question says "${texts}"`);
  });
} finally {
  await browser.close();
  server.close();
}

process.exit(checks.finish());
