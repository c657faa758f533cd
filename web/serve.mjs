// Serves the page's site folder (build/web/site) on this machine only:
//   node web/serve.mjs [PORT] [FOLDER]
// GET and HEAD of the files inside the folder, nothing else (a symlink that leads out of it
// included). Every answer carries an ETag (a hash of the file's content, so a rebuilt but
// unchanged file keeps it) and Last-Modified, and a revisit that still has the file gets 304.
// A file precompressed beside itself (NAME.br, NAME.gz, written by web/precompress.mjs with the
// original's modification time, so a stale one is never sent) goes out to a browser that
// accepts it. An unreadable file is answered 500 and logged; a download the browser gives up
// releases its file at once.
import { createHash } from "node:crypto";
import { constants as fsc } from "node:fs";
import { open, realpath, stat } from "node:fs/promises";
import http from "node:http";
import path from "node:path";
import { pipeline } from "node:stream";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".ttf": "font/ttf",
  ".woff2": "font/woff2",
  ".txt": "text/plain; charset=utf-8",
};

// Best first; the file suffix each is stored under.
const encodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// The names a folder address ("/") stands for, first one present wins.
const indexNames = ["index.html", "brimbel.html"];

function inside(base, file) {
  return file === base || file.startsWith(base + path.sep);
}

// Accept-Encoding as a map of coding -> q (RFC 9110: "identity" is always fine unless refused).
function acceptedCodings(header) {
  const q = new Map();
  for (const part of String(header || "").split(",")) {
    const [coding, ...params] = part.trim().toLowerCase().split(";");
    if (!coding) continue;
    let weight = 1;
    for (const p of params) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
      if (m) weight = Number(m[1]);
    }
    q.set(coding === "x-gzip" ? "gzip" : coding, weight);
  }
  return (name) => (q.has(name) ? q.get(name) : q.get("*") ?? 0) > 0;
}

// If-None-Match, compared weakly as RFC 9110 asks for GET and HEAD.
function matchesTag(header, tag) {
  if (!header) return false;
  if (header.trim() === "*") return true;
  const bare = (t) => t.trim().replace(/^W\//, "");
  return header.split(",").some((t) => bare(t) === bare(tag));
}

export function createServer(root, { log = (line) => console.error(line) } = {}) {
  const base = path.resolve(root);
  // Content hashes, worked out once per version of a file (its inode, size and time).
  const hashes = new Map();

  function contentHash(real, info) {
    const stamp = `${info.ino}:${info.size}:${info.mtimeMs}`;
    const known = hashes.get(real);
    if (known && known.stamp === stamp) return known.hash;
    const hash = (async () => {
      const handle = await open(real, fsc.O_RDONLY | fsc.O_NONBLOCK);
      try {
        const h = createHash("sha256");
        for await (const chunk of handle.createReadStream({ autoClose: false })) h.update(chunk);
        return h.digest("base64url").slice(0, 27);
      } finally {
        await handle.close();
      }
    })();
    hashes.set(real, { stamp, hash });
    hash.catch(() => hashes.get(real)?.hash === hash && hashes.delete(real));
    return hash;
  }

  // The file a path names, its real path checked to lie inside the folder; null if none.
  async function find(name) {
    const realBase = await realpath(base).catch(() => null);
    if (!realBase) return null;
    const wanted = path.resolve(base, "." + path.posix.normalize("/" + name));
    if (!inside(base, wanted)) return null;
    const candidates = name.endsWith("/") ? indexNames.map((n) => path.join(wanted, n)) : [wanted];
    for (const file of candidates) {
      let real;
      try {
        real = await realpath(file);
      } catch (err) {
        if (err.code === "ENOENT" || err.code === "ENOTDIR" || err.code === "ELOOP") continue;
        throw err;
      }
      if (!inside(realBase, real)) return null;
      const info = await stat(real);
      // Only plain files: a folder, a FIFO or a device is nothing a page asks for.
      if (info.isFile()) return { file, real, info };
      if (candidates.length === 1) return null;
    }
    return null;
  }

  // The precompressed form to send, if one is accepted, fresh and inside the folder.
  async function variantFor(found, accepts, realBase) {
    for (const { name, suffix } of encodings) {
      if (!accepts(name)) continue;
      try {
        const real = await realpath(found.real + suffix);
        if (!inside(realBase, real)) continue;
        const info = await stat(real);
        if (info.isFile() && info.mtimeMs === found.info.mtimeMs) return { name, real, info };
      } catch {
        // none of this kind
      }
    }
    return null;
  }

  async function answer(req, res) {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.includes("\0")) {
      res.writeHead(400).end();
      return;
    }
    const found = await find(name);
    if (!found) {
      res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
      return;
    }
    const type = types[path.extname(found.real)] || "application/octet-stream";
    const variant = await variantFor(found, acceptedCodings(req.headers["accept-encoding"]), await realpath(base));
    const sent = variant || found;
    const hash = await contentHash(found.real, found.info);
    const headers = {
      "Content-Type": type,
      ETag: `"${hash}${variant ? "-" + variant.name : ""}"`,
      "Last-Modified": found.info.mtime.toUTCString(),
      // Always asked again, answered 304 while unchanged; the page's service worker keeps it
      // offline.
      "Cache-Control": "no-cache",
      Vary: "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (variant) headers["Content-Encoding"] = variant.name;

    const since = Date.parse(req.headers["if-modified-since"] || "");
    const fresh = req.headers["if-none-match"] !== undefined
      ? matchesTag(req.headers["if-none-match"], headers.ETag)
      : !Number.isNaN(since) && Math.floor(found.info.mtimeMs / 1000) * 1000 <= since;
    if (fresh) {
      delete headers["Content-Type"];
      delete headers["Content-Encoding"];
      res.writeHead(304, headers).end();
      return;
    }

    // Opened without blocking (a FIFO swapped in would otherwise hang a worker thread), and its
    // own descriptor's size is what is sent.
    const handle = await open(sent.real, fsc.O_RDONLY | fsc.O_NONBLOCK);
    let streaming = false;
    try {
      const info = await handle.stat();
      if (!info.isFile()) throw Object.assign(new Error("not a plain file"), { code: "EISDIR" });
      if (res.destroyed) return;
      headers["Content-Length"] = info.size;
      res.writeHead(200, headers);
      if (req.method === "HEAD") {
        res.end();
        return;
      }
      streaming = true;
      // pipeline destroys the file stream (closing its descriptor) when the browser goes away,
      // and the response when the file cannot be read to the end.
      pipeline(handle.createReadStream(), res, (err) => {
        if (err && err.code !== "ERR_STREAM_PREMATURE_CLOSE") log(`serve: ${req.url}: ${err.code || err.message}`);
      });
    } finally {
      if (!streaming) await handle.close();
    }
  }

  return http.createServer((req, res) => {
    answer(req, res).catch((err) => {
      log(`serve: ${req.url}: ${err.code || err.message}`);
      if (res.headersSent) res.destroy();
      else res.writeHead(500, { "Content-Type": "text/plain; charset=utf-8" }).end("cannot read this file\n");
    });
  });
}

// Resolves with the port once listening (0 picks a free one).
export function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server.address().port));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const port = Number(process.argv[2] || 8080);
  const root = process.argv[3] || path.join(here, "..", "build", "web", "site");
  const server = createServer(root);
  listen(server, port).then(
    (p) => console.log(`Brimbel is at http://127.0.0.1:${p}/brimbel.html (Ctrl+C stops it)`),
    (err) => {
      console.error(`web: cannot serve on 127.0.0.1:${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
