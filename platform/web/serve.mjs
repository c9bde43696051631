// Serves the built web game from one folder on 127.0.0.1 only.
//   node serve.mjs FOLDER [PORT]     (PORT 0: any free port)
// Also imported by the browser tests. Only GET and HEAD of files inside the
// folder; anything else is refused. A file the build compressed (FILE.br,
// FILE.gz) goes compressed to a browser that takes it; every answer names
// its file's version (ETag), so a browser that has it gets a short 304.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

// Best first.
const ENCODINGS = { br: ".br", gzip: ".gz" };

// The encoding to send `file` in: one the browser accepts (no q=0) whose copy exists.
async function encodingFor(file, accepted) {
  const taken = new Set(String(accepted || "").split(",").map((part) => part.trim().split(";"))
    .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q.trim())).map(([name]) => name.trim().toLowerCase()));
  for (const [encoding, suffix] of Object.entries(ENCODINGS)) {
    if (!taken.has(encoding)) continue;
    try {
      if ((await stat(file + suffix)).isFile()) return encoding;
    } catch {
      // no copy in this encoding
    }
  }
  return null;
}

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(root, "." + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
      const encoding = await encodingFor(file, request.headers["accept-encoding"]);
      const sent = encoding ? file + ENCODINGS[encoding] : file;
      const version = encoding ? await stat(sent) : info;
      const tag = `"${version.size.toString(16)}-${Math.floor(version.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        ETag: tag,
        Vary: "Accept-Encoding",
      };
      if (encoding) headers["Content-Encoding"] = encoding;
      if (request.headers["if-none-match"] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(sent);
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] ?? 8080);
  if (!folder) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(folder, port);
  console.log(`Blockrise for the browser: http://127.0.0.1:${server.address().port}/  (Ctrl-C stops it)`);
}
