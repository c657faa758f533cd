// The site folder is what a static host publishes: the page's files and none of the build's.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { site, webBuild } from "./programs.mjs";

function filesUnder(dir, prefix = "") {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(path.join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`]);
}

test("the site folder holds the page's files and nothing of the build's, and its worker keeps them all", () => {
  const files = filesUnder(site);
  // What the service worker keeps for offline play is the whole site but itself.
  const worker = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  const kept = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(worker)[1].replace(/,\s*\]$/, "]"));
  // A compressed copy beside a file (name.br, name.gz) is the same file, for the server to choose.
  const copies = files.filter((f) => /\.(br|gz)$/.test(f) && files.includes(f.replace(/\.(br|gz)$/, "")));
  assert.deepEqual([...kept, "sw.js"].sort(), files.filter((f) => !copies.includes(f)).sort());
  assert.match(worker, /const BUILD = "[0-9a-f]{16}";/);
  for (const name of ["brimbel.html", "brimbel.js", "brimbel.wasm", "brimbel.data"])
    assert.ok(files.includes(name), `${name} missing from ${site}: ${files.join(" ")}`);
  // Each of these exists beside the site, in the build folder, and must not be published.
  const build = ["CMakeCache.txt", "build.ninja", "compile_commands.json", "brimbel-node.js", "brimbel-node.wasm"];
  for (const name of build) assert.ok(fs.existsSync(path.join(webBuild, name)), `${name} not in the build folder`);
  assert.deepEqual(files.filter((f) => build.includes(path.basename(f)) || /^\.|CMake|ninja/.test(f)), []);
});
