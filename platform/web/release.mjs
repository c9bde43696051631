// The last step of the web build: one release of the web folder.
//   node release.mjs FOLDER VERSION
// Writes the service worker (sw.js, from service-worker.js beside this file)
// with the list of every file of the folder and its SHA-256, and the
// release's name: the version and a digest of that list, so any changed file
// makes a new release. Then compresses each file that gains from it into
// FILE.br and FILE.gz beside it, which the server sends to a browser that
// takes them (serve.mjs); a file that does not gain has neither.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const WORKER = "sw.js";
// Compressed copies are kept only when they save this share of a file.
const WORTH = 0.05;

function isCopy(name) {
  return name.endsWith(".br") || name.endsWith(".gz");
}

export function release(folder, version) {
  const names = readdirSync(folder)
    .filter((name) => name !== WORKER && !isCopy(name) && statSync(path.join(folder, name)).isFile())
    .sort();
  const files = {};
  for (const name of names) files[name] = createHash("sha256").update(readFileSync(path.join(folder, name))).digest("base64");
  const list = names.map((name) => `${name} ${files[name]}\n`).join("");
  const id = `${version}-${createHash("sha256").update(list).digest("hex").slice(0, 12)}`;
  const template = readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), "service-worker.js"), "utf8");
  const marker = "const RELEASE = null;";
  if (!template.includes(marker)) throw new Error(`service-worker.js has no "${marker}"`);
  writeFileSync(path.join(folder, WORKER), template.replace(marker, `const RELEASE = ${JSON.stringify({ id, files })};`));
  for (const name of [...names, WORKER]) compress(path.join(folder, name));
  // Copies of files that are gone go too.
  for (const name of readdirSync(folder)) {
    if (isCopy(name) && !names.includes(name.slice(0, -3)) && name.slice(0, -3) !== WORKER) rmSync(path.join(folder, name));
  }
  return id;
}

function compress(file) {
  const made = statSync(file).mtimeMs;
  const fresh = (copy) => { try { return statSync(copy).mtimeMs >= made; } catch { return false; } };
  if (fresh(file + ".br") && fresh(file + ".gz")) return;  // kept from the last build
  const body = readFileSync(file);
  const copies = {
    ".br": () => brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
    ".gz": () => gzipSync(body, { level: 9 }),
  };
  for (const [suffix, make] of Object.entries(copies)) {
    const packed = make();
    if (packed.length <= body.length * (1 - WORTH)) writeFileSync(file + suffix, packed);
    else rmSync(file + suffix, { force: true });
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, version] = process.argv.slice(2);
  if (!folder || !version) {
    console.error("usage: node release.mjs FOLDER VERSION");
    process.exit(2);
  }
  console.log(`web release ${release(folder, version)}`);
}
