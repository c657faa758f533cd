// The page's server gives out the files of its folder and nothing else, on this machine only;
// it answers revisits with 304, sends the precompressed forms a browser accepts, and neither an
// unreadable file nor a tablet that gives up a download harms it.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { randomBytes } from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import zlib from "node:zlib";

import { precompress } from "../../web/precompress.mjs";
import { createServer, listen } from "../../web/serve.mjs";
import { repo, tempDir } from "./programs.mjs";

// The request line goes out exactly as written: no client tidies the path first.
function request(port, target, { method = "GET", headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, path: target, method, headers }, (res) => {
      const chunks = [];
      res.on("data", (d) => chunks.push(d));
      res.on("end", () => {
        const raw = Buffer.concat(chunks);
        resolve({ status: res.statusCode, headers: res.headers, raw, body: raw.toString() });
      });
    });
    req.on("error", reject);
    req.end();
  });
}

function decode(r) {
  const coding = r.headers["content-encoding"];
  if (coding === "br") return zlib.brotliDecompressSync(r.raw);
  if (coding === "gzip") return zlib.gunzipSync(r.raw);
  assert.equal(coding, undefined);
  return r.raw;
}

describe("in the folder", () => {
  let server, port, top, root;
  const logged = [];
  const get = (target, options) => request(port, target, options);
  // Text that compresses, as the page's script does.
  const script = Buffer.from("function brimbel() { return 'a cooking game for children'; }\n".repeat(400));

  before(async () => {
    top = tempDir("serve");
    root = path.join(top, "web");
    fs.mkdirSync(path.join(root, "sub"), { recursive: true });
    fs.mkdirSync(path.join(top, "elsewhere"));
    fs.writeFileSync(path.join(root, "brimbel.html"), "<!doctype html>page");
    fs.writeFileSync(path.join(root, "brimbel.js"), script);
    fs.writeFileSync(path.join(root, "brimbel.wasm"), Buffer.from([0, 97, 115, 109]));
    fs.writeFileSync(path.join(root, "icon.png"), randomBytes(3000));
    fs.writeFileSync(path.join(root, "sub", "a.data"), "data");
    fs.writeFileSync(path.join(top, "secret.txt"), "not for the page");
    fs.writeFileSync(path.join(top, "elsewhere", "b.txt"), "not for the page");
    // Links: one to a file inside (fine), three leading out.
    fs.symlinkSync(path.join(root, "sub", "a.data"), path.join(root, "same.data"));
    fs.symlinkSync(path.join(top, "secret.txt"), path.join(root, "leak.txt"));
    fs.symlinkSync(path.join(top, "elsewhere"), path.join(root, "away"));
    await precompress(root);
    fs.rmSync(path.join(root, "brimbel.html.br"));
    fs.symlinkSync(path.join(top, "secret.txt"), path.join(root, "brimbel.html.br"));
    fs.utimesSync(path.join(top, "secret.txt"), ...Array(2).fill(fs.statSync(path.join(root, "brimbel.html")).mtime));
    server = createServer(root, { log: (line) => logged.push(line) });
    port = await listen(server, 0);
  });

  after(() => {
    server.close();
    fs.rmSync(top, { recursive: true, force: true });
  });

  test("listens on 127.0.0.1 alone", () => {
    assert.equal(server.address().address, "127.0.0.1");
  });

  test("files of the folder, with their types", async () => {
    const cases = [
      ["/", 200, "text/html; charset=utf-8", "<!doctype html>page"],
      ["/brimbel.html?autoplay=1", 200, "text/html; charset=utf-8", "<!doctype html>page"],
      ["/brimbel.wasm", 200, "application/wasm", "\0asm"],
      ["/sub/a.data", 200, "application/octet-stream", "data"],
      ["/sub/../sub/a.data", 200, "application/octet-stream", "data"],
      ["/same.data", 200, "application/octet-stream", "data"],
    ];
    for (const [target, status, type, body] of cases) {
      const r = await get(target);
      assert.deepEqual([r.status, r.headers["content-type"], r.body], [status, type, body], target);
    }
  });

  test("nothing outside the folder, however the path is spelt or linked", async () => {
    const targets = ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/sub/../../secret.txt",
      "/%2e%2e%5csecret.txt", "//../secret.txt", "/sub%00.txt", "/missing.html", "/sub", "/leak.txt",
      "/away/b.txt", "/%61way/b.txt", "/away/../../secret.txt", "/sub/%2e%2e/%2e%2e/secret.txt"];
    for (const target of targets) {
      for (const headers of [{}, { "Accept-Encoding": "br, gzip" }]) {
        const r = await get(target, { headers });
        assert.ok([400, 404].includes(r.status), `${target}: ${r.status}`);
        assert.doesNotMatch(r.body, /not for the page/, target);
      }
    }
    assert.equal((await get("/%E0%A4%A")).status, 400);
    // A compressed form that is a link out of the folder is not sent either.
    const page = await get("/brimbel.html", { headers: { "Accept-Encoding": "br" } });
    assert.deepEqual([page.headers["content-encoding"], page.body], [undefined, "<!doctype html>page"]);
  });

  test("only GET and HEAD", async () => {
    assert.equal((await get("/brimbel.html", { method: "HEAD" })).status, 200);
    for (const method of ["POST", "PUT", "DELETE"]) {
      const r = await get("/brimbel.html", { method });
      assert.deepEqual([r.status, r.headers.allow], [405, "GET, HEAD"], method);
    }
  });

  test("a revisit that still has the file gets 304, by its ETag or its date", async () => {
    const first = await get("/brimbel.js");
    const { etag, "last-modified": modified } = first.headers;
    assert.match(etag, /^"[\w-]+"$/);
    assert.ok(!Number.isNaN(Date.parse(modified)), modified);
    assert.equal(first.headers["cache-control"], "no-cache");
    const cases = [
      [{ "If-None-Match": etag }, 304],
      [{ "If-None-Match": `"other", W/${etag}` }, 304],
      [{ "If-None-Match": "*" }, 304],
      [{ "If-Modified-Since": modified }, 304],
      [{ "If-Modified-Since": new Date(Date.parse(modified) + 60_000).toUTCString() }, 304],
      [{ "If-None-Match": '"other"' }, 200],
      [{ "If-Modified-Since": new Date(Date.parse(modified) - 60_000).toUTCString() }, 200],
      // The tag decides when both are sent.
      [{ "If-None-Match": '"other"', "If-Modified-Since": modified }, 200],
      [{ "If-Modified-Since": "not a date" }, 200],
    ];
    for (const [headers, status] of cases) {
      const r = await get("/brimbel.js", { headers });
      assert.equal(r.status, status, JSON.stringify(headers));
      assert.equal(r.headers.etag, etag);
      if (status === 304) assert.equal(r.raw.length, 0);
    }
    // HEAD gives the same validators and length, without a body.
    const head = await get("/brimbel.js", { method: "HEAD" });
    assert.deepEqual([head.headers.etag, head.headers["content-length"], head.raw.length],
      [etag, String(script.length), 0]);
  });

  test("the tag follows the content, not the file's date", async () => {
    const file = path.join(root, "sub", "a.data");
    const before = (await get("/sub/a.data")).headers.etag;
    fs.utimesSync(file, new Date(2020, 1, 1), new Date(2020, 1, 1));
    assert.equal((await get("/sub/a.data", { headers: { "If-None-Match": before } })).status, 304);
    fs.writeFileSync(file, "DATA");
    const changed = await get("/sub/a.data", { headers: { "If-None-Match": before } });
    assert.deepEqual([changed.status, changed.body], [200, "DATA"]);
    assert.notEqual(changed.headers.etag, before);
    fs.writeFileSync(file, "data");
  });

  test("compressed forms decode to the very bytes, chosen by Accept-Encoding", async () => {
    assert.ok(fs.existsSync(path.join(root, "brimbel.js.br")) && fs.existsSync(path.join(root, "brimbel.js.gz")));
    // Random bytes do not compress: no form is written for them.
    assert.ok(!fs.existsSync(path.join(root, "icon.png.br")) && !fs.existsSync(path.join(root, "icon.png.gz")));
    const cases = [
      ["br", "br"], ["gzip, deflate, br", "br"], ["gzip", "gzip"], ["br;q=0, gzip", "gzip"], ["x-gzip", "gzip"],
      ["*", "br"], ["br;q=0, *;q=0.1", "gzip"], ["identity", undefined], ["", undefined], ["deflate", undefined],
    ];
    const tags = new Set();
    for (const [accept, coding] of cases) {
      const r = await get("/brimbel.js", { headers: { "Accept-Encoding": accept } });
      assert.equal(r.headers["content-encoding"], coding, accept);
      assert.equal(r.headers.vary, "Accept-Encoding");
      assert.equal(r.headers["content-type"], "text/javascript; charset=utf-8");
      assert.equal(Number(r.headers["content-length"]), r.raw.length, accept);
      assert.ok(decode(r).equals(script), accept);
      if (coding) assert.ok(r.raw.length < script.length / 4, `${accept}: ${r.raw.length}`);
      tags.add(r.headers.etag);
    }
    // Each form has a tag of its own, so no cache mixes them up.
    assert.equal(tags.size, 3);
    const png = await get("/icon.png", { headers: { "Accept-Encoding": "br, gzip" } });
    assert.equal(png.headers["content-encoding"], undefined);
  });

  test("a form older than its original is not sent", async () => {
    const file = path.join(root, "brimbel.js");
    const changed = Buffer.concat([script, Buffer.from("// more\n")]);
    fs.writeFileSync(file, changed);
    const r = await get("/brimbel.js", { headers: { "Accept-Encoding": "br, gzip" } });
    assert.deepEqual([r.headers["content-encoding"], r.raw.equals(changed)], [undefined, true]);
    await precompress(root);
    const again = await get("/brimbel.js", { headers: { "Accept-Encoding": "br" } });
    assert.deepEqual([again.headers["content-encoding"], decode(again).equals(changed)], ["br", true]);
    assert.deepEqual(logged, []);
  });
});

describe("precompression", () => {
  test("forms are kept by content: an unchanged file's are reused, a changed file's made anew", async () => {
    const top = tempDir("precompress");
    const [site, cache] = [path.join(top, "site"), path.join(top, "cache")];
    fs.mkdirSync(site);
    const a = "let a = 1;\n".repeat(500);
    fs.writeFileSync(path.join(site, "a.js"), a);
    fs.writeFileSync(path.join(site, "b.html"), "<p>b</p>".repeat(500));
    await precompress(site, { cache });
    const first = fs.readdirSync(cache);
    assert.equal(first.length, 4);
    // A planted form for a.js's content shows the second run took it from the cache.
    const key = first.find((n) => n.endsWith(".br") && zlib.brotliDecompressSync(fs.readFileSync(path.join(cache, n))).toString() === a);
    fs.writeFileSync(path.join(cache, key), zlib.brotliCompressSync("planted"));
    fs.writeFileSync(path.join(site, "b.html"), "<p>c</p>".repeat(500));
    await precompress(site, { cache });
    assert.equal(zlib.brotliDecompressSync(fs.readFileSync(path.join(site, "a.js.br"))).toString(), "planted");
    const second = fs.readdirSync(cache);
    assert.equal(second.length, 4);
    assert.equal(second.filter((n) => !first.includes(n)).length, 2, "b's old forms dropped, its new ones kept");
    // Every form decodes to its file, and carries the file's time.
    fs.rmSync(cache, { recursive: true });
    await precompress(site, { cache });
    for (const name of ["a.js", "b.html"]) {
      const bytes = fs.readFileSync(path.join(site, name));
      assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(site, name + ".br"))).equals(bytes), name);
      assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(site, name + ".gz"))).equals(bytes), name);
      assert.equal(fs.statSync(path.join(site, name + ".br")).mtimeMs, fs.statSync(path.join(site, name)).mtimeMs);
    }
    fs.rmSync(top, { recursive: true, force: true });
  });
});

// The server as its own process, as scripts/web.sh runs it. As root it runs as "nobody", so a
// file without read permission really cannot be read (root reads anything).
describe("as a process", () => {
  let child, port, top, root;
  let stderr = "";
  const get = (target, options) => request(port, target, options);
  const asNobody = process.getuid?.() === 0;
  const openFiles = () => fs.readdirSync(`/proc/${child.pid}/fd`).length;

  before(async () => {
    top = tempDir("serve-process");
    root = path.join(top, "site");
    fs.mkdirSync(root);
    fs.writeFileSync(path.join(root, "brimbel.html"), "<!doctype html>page");
    // Far bigger than the socket's buffers, so every download is cut off half way.
    fs.writeFileSync(path.join(root, "brimbel.data"), randomBytes(32 * 1024 * 1024));
    fs.writeFileSync(path.join(root, "locked.js"), "secret");
    fs.chmodSync(path.join(root, "locked.js"), 0o000);
    execFileSync("mkfifo", [path.join(root, "pipe.js")]);
    fs.chmodSync(top, 0o755);
    fs.chmodSync(root, 0o755);
    // Run from a copy beside the site: "nobody" may not be able to read the checkout at all
    // (a clone inside a private folder).
    const server = path.join(top, "serve.mjs");
    fs.copyFileSync(path.join(repo, "web", "serve.mjs"), server);
    fs.chmodSync(server, 0o644);
    child = spawn(process.execPath, [server, "0", root],
      { cwd: top, stdio: ["ignore", "pipe", "pipe"], ...(asNobody ? { uid: 65534, gid: 65534 } : {}) });
    child.stderr.on("data", (d) => (stderr += d));
    port = await new Promise((resolve, reject) => {
      let out = "";
      child.stdout.on("data", (d) => {
        out += d;
        const m = /127\.0\.0\.1:(\d+)\//.exec(out);
        if (m) resolve(Number(m[1]));
      });
      child.on("exit", (code) => reject(new Error(`the server stopped (${code}): ${stderr}`)));
    });
  });

  after(() => {
    child.kill();
    fs.rmSync(top, { recursive: true, force: true });
  });

  test("an unreadable file is answered 500 and logged; the server goes on", async () => {
    const r = await get("/locked.js");
    assert.equal(r.status, 500);
    assert.doesNotMatch(r.body, /secret/);
    assert.match(stderr, /locked\.js: EACCES/);
    // A FIFO where a file belongs is no file: answered at once, not waited on.
    assert.equal((await get("/pipe.js")).status, 404);
    assert.equal((await get("/brimbel.html")).body, "<!doctype html>page");
  });

  test("300 downloads given up half way leave no file open", async () => {
    const { body: warm } = await get("/brimbel.html");
    assert.equal(warm, "<!doctype html>page");
    const start = openFiles();
    for (let i = 0; i < 300; ++i) {
      await new Promise((resolve, reject) => {
        const req = http.get({ host: "127.0.0.1", port, path: "/brimbel.data", agent: false }, (res) => {
          assert.equal(res.statusCode, 200);
          res.once("data", () => {
            req.destroy();
            resolve();
          });
        });
        req.on("error", (err) => (err.code === "ECONNRESET" ? resolve() : reject(err)));
      });
    }
    let now = openFiles();
    for (let wait = 0; now > start && wait < 50; ++wait) {
      await new Promise((r) => setTimeout(r, 100));
      now = openFiles();
    }
    assert.ok(now <= start, `${start} descriptors before, ${now} after`);
    assert.equal(child.exitCode, null);
    const whole = await get("/brimbel.data");
    assert.equal(whole.raw.length, 32 * 1024 * 1024);
  });
});
