// The web game's assets in two parts, so the main menu comes up first:
//   node split-assets.mjs ASSET_DIR FIRST_LIST FIRST_DIR MORE_FILE
// FIRST_LIST names the files the main menu reads (one a line, # comments);
// they are copied into FIRST_DIR, which the build packages for the page to
// load before the game starts. Every other asset goes into MORE_FILE, which
// the page fetches once the game runs (more-files.js): a little-endian
// 32-bit length, that many bytes of JSON ({"files": [{"name", "size"}],
// "total"}), then the files' bytes one after the other in that order.
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

function everyFile(root, under = "") {
  const names = [];
  for (const entry of readdirSync(path.join(root, under), { withFileTypes: true })) {
    if (entry.name.startsWith(".")) continue;
    const name = under ? `${under}/${entry.name}` : entry.name;
    if (entry.isDirectory()) names.push(...everyFile(root, name));
    else if (entry.isFile()) names.push(name);
  }
  return names.sort();
}

export function splitAssets(assets, listFile, firstDir, moreFile) {
  const first = readFileSync(listFile, "utf8").split("\n").map((line) => line.replace(/#.*/, "").trim()).filter(Boolean);
  const all = everyFile(assets);
  const missing = first.filter((name) => !all.includes(name));
  if (missing.length) throw new Error(`${listFile} names files the assets do not have: ${missing.join(", ")}`);
  rmSync(firstDir, { recursive: true, force: true });
  mkdirSync(firstDir, { recursive: true });
  for (const name of first) cpSync(path.join(assets, name), path.join(firstDir, name));
  const more = all.filter((name) => !first.includes(name));
  const bodies = more.map((name) => readFileSync(path.join(assets, name)));
  const header = Buffer.from(JSON.stringify({
    files: more.map((name, i) => ({ name, size: bodies[i].length })),
    total: bodies.reduce((sum, body) => sum + body.length, 0),
  }));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length, 0);
  writeFileSync(moreFile, Buffer.concat([length, header, ...bodies]));
  const firstBytes = first.reduce((sum, name) => sum + statSync(path.join(assets, name)).size, 0);
  return { first: first.length, firstBytes, more: more.length, moreBytes: bodies.reduce((s, b) => s + b.length, 0) };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [assets, list, firstDir, moreFile] = process.argv.slice(2);
  if (!moreFile) {
    console.error("usage: node split-assets.mjs ASSET_DIR FIRST_LIST FIRST_DIR MORE_FILE");
    process.exit(2);
  }
  try {
    const parts = splitAssets(assets, list, firstDir, moreFile);
    console.log(`web assets: ${parts.first} files (${parts.firstBytes} bytes) first, ${parts.more} (${parts.moreBytes} bytes) after`);
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
