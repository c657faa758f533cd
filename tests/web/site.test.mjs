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

test("the site folder holds the page's files and nothing of the build's", () => {
  const files = filesUnder(site);
  for (const name of ["brimbel.html", "brimbel.js", "brimbel.wasm", "brimbel.data"])
    assert.ok(files.includes(name), `${name} missing from ${site}: ${files.join(" ")}`);
  // Each of these exists beside the site, in the build folder, and must not be published.
  const build = ["CMakeCache.txt", "build.ninja", "compile_commands.json", "brimbel-node.js", "brimbel-node.wasm"];
  for (const name of build) assert.ok(fs.existsSync(path.join(webBuild, name)), `${name} not in the build folder`);
  assert.deepEqual(files.filter((f) => build.includes(path.basename(f)) || /^\.|CMake|ninja/.test(f)), []);
});
