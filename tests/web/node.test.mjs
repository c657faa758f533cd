// The wasm build, run by node on the real disk, plays exactly as the native build: the same
// script, autoplay and monkey runs end with the same code, print the same lines and leave the
// same files: dumps and the store byte for byte, shots and the photo pixel for pixel (see below).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { assets, native, onNode, pngPixels, repo, run, tempDir } from "./programs.mjs";

const levelScript = path.join(repo, "tests", "e2e", "scripts", "burger_level.txt");

// `made` is what the run must leave or print, so that two empty runs do not pass as the same.
const runs = [
  { name: "level 1 by a driver script", args: ["--headless", "--script", levelScript, "--seed", "3"],
    made: { file: "burger_end.json" } },
  { name: "--autoplay 1", args: ["--headless", "--autoplay", "1", "--seed", "5"],
    made: { line: /^autoplay: done; level 1 in \d+(\.\d+)? s of game time$/m, file: "data/HomeScreen.png" } },
  { name: "--autoplay all with the storyboard", args: ["--headless", "--autoplay", "all", "--shots", "shots"],
    made: { line: /^autoplay: done; .*; level 7 in /m, file: "shots/level1-sheet.png" } },
  { name: "the monkey", args: ["--monkey", "4000", "--seed", "7"], made: { line: /scenes visited: / } },
];

// Pictures are compared by their pixels, each channel within 2 of 255: a turned sprite's edge
// can round the other way (the two C libraries' sin and cos differ in their last bit). The
// storyboard's sheets are labelled in small text whose glyphs sit a little differently (the
// desktop's SDL_ttf places them with HarfBuzz, the wasm build's without): there, under 1% of
// the pixels may differ by more.
const labelled = /-sheet\.png$/;

// Every file under `dir`, by its path inside it.
function filesUnder(dir) {
  const out = new Map();
  for (const entry of fs.readdirSync(dir, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const full = path.join(entry.parentPath ?? entry.path, entry.name);
    out.set(path.relative(dir, full), fs.readFileSync(full));
  }
  return out;
}

async function play(program, args, name) {
  const dir = tempDir(name);
  const all = [...args, "--assets", assets, "--data-dir", path.join(dir, "data")];
  const result = await run(program, all, { cwd: dir });
  // The work folder's own name is the only thing allowed to differ.
  const text = (s) => s.split(dir).join("<dir>");
  return { dir, code: result.code, stdout: text(result.stdout), stderr: text(result.stderr) };
}

for (const { name, args, made } of runs) {
  test(`${name}: the same on node as natively`, async () => {
    const [mine, theirs] = await Promise.all([play(native, args, "native"), play(onNode, args, "node")]);
    assert.equal(mine.code, 0, `native run failed:\n${mine.stderr.slice(-2000)}`);
    assert.equal(theirs.code, 0, `node run failed:\n${theirs.stderr.slice(-2000)}`);
    if (made.line) assert.match(mine.stdout, made.line);
    assert.equal(theirs.stdout, mine.stdout);
    const want = filesUnder(mine.dir);
    const got = filesUnder(theirs.dir);
    if (made.file) assert.ok(want.has(made.file), `no ${made.file} among ${[...want.keys()]}`);
    assert.deepEqual([...got.keys()].sort(), [...want.keys()].sort());
    for (const [file, bytes] of want) {
      if (file.endsWith(".png")) {
        const [a, b] = [pngPixels(bytes), pngPixels(got.get(file))];
        assert.deepEqual([b.width, b.height], [a.width, a.height], file);
        // Pixels off by more than rounding, and the largest difference in any channel.
        let off = 0;
        let most = 0;
        for (let i = 0; i < a.rgba.length; i += 4) {
          let d = 0;
          for (let k = i; k < i + 4; k++) d = Math.max(d, Math.abs(a.rgba[k] - b.rgba[k]));
          if (d > 2) off++;
          most = Math.max(most, d);
        }
        if (labelled.test(file)) assert.ok(off / (a.width * a.height) < 0.01, `${file}: ${off} pixels differ`);
        else assert.ok(most <= 2, `${file}: the pixels differ by up to ${most}`);
      } else {
        assert.ok(bytes.equals(got.get(file)), `${file} differs`);
      }
    }
    for (const dir of [mine.dir, theirs.dir]) fs.rmSync(dir, { recursive: true, force: true });
  });
}
