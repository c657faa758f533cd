// The page's server gives out the files of its folder and nothing else, on this machine only.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { after, before, test } from "node:test";

import { createServer, listen } from "../../web/serve.mjs";
import { tempDir } from "./programs.mjs";

let server;
let port;
let root;

before(async () => {
  const top = tempDir("serve");
  root = path.join(top, "web");
  fs.mkdirSync(path.join(root, "sub"), { recursive: true });
  fs.writeFileSync(path.join(root, "brimbel.html"), "<!doctype html>page");
  fs.writeFileSync(path.join(root, "brimbel.wasm"), Buffer.from([0, 97, 115, 109]));
  fs.writeFileSync(path.join(root, "sub", "a.data"), "data");
  fs.writeFileSync(path.join(top, "secret.txt"), "not for the page");
  server = createServer(root);
  port = await listen(server, 0);
});

after(() => {
  server.close();
  fs.rmSync(path.dirname(root), { recursive: true, force: true });
});

// The request line goes out exactly as written: no client tidies the path first.
function get(target, method = "GET") {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, path: target, method }, (res) => {
      let body = "";
      res.on("data", (d) => (body += d));
      res.on("end", () => resolve({ status: res.statusCode, type: res.headers["content-type"], body }));
    });
    req.on("error", reject);
    req.end();
  });
}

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
  ];
  for (const [target, status, type, body] of cases) {
    const r = await get(target);
    assert.deepEqual([r.status, r.type, r.body], [status, type, body], target);
  }
});

test("nothing outside the folder, however the path is spelt", async () => {
  const targets = ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/sub/../../secret.txt",
    "/%2e%2e%5csecret.txt", "//../secret.txt", "/sub%00.txt", "/missing.html", "/sub"];
  for (const target of targets) {
    const r = await get(target);
    assert.ok([400, 404].includes(r.status), `${target}: ${r.status}`);
    assert.doesNotMatch(r.body, /not for the page/, target);
  }
  assert.equal((await get("/%E0%A4%A")).status, 400);
});

test("only GET and HEAD", async () => {
  assert.equal((await get("/brimbel.html", "HEAD")).status, 200);
  for (const method of ["POST", "PUT", "DELETE"]) assert.equal((await get("/brimbel.html", method)).status, 405, method);
});
