// Where the tests find the builds, and running a program to its end.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
export const nativeBuild = process.env.BRIMBEL_NATIVE_BUILD || path.join(repo, "build", "default");
export const webBuild = process.env.BRIMBEL_WEB_BUILD || path.join(repo, "build", "web");
// What the browser is given: the page's files alone, as a static host would serve them.
export const site = path.join(webBuild, "site");
const generatedAssets = path.join(nativeBuild, "assets");
export const native = [path.join(nativeBuild, "brimbel")];
export const onNode = [process.execPath, path.join(webBuild, "brimbel-node.js")];

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `brimbel-web-${name}-`));
}

// The generated assets with the fonts the page carries in "fonts/": the wasm build has no
// fontconfig and reads its faces from there, where the native build asks fontconfig for the
// same files. Links, made once per test run.
export const assets = (() => {
  const dir = tempDir("assets");
  for (const name of fs.readdirSync(generatedAssets)) fs.symlinkSync(path.join(generatedAssets, name), path.join(dir, name));
  fs.symlinkSync(path.join(webBuild, "web-fonts"), path.join(dir, "fonts"));
  process.on("exit", () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
})();

// Runs [program, ...args] in `cwd`; resolves with its code and output. `limitMs` ends a run
// that hangs, as a failure.
export function run(command, args, { cwd, limitMs = 240_000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command[0], [...command.slice(1), ...args], { cwd, stdio: ["ignore", "pipe", "pipe"] });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (d) => (stdout += d));
    child.stderr.on("data", (d) => (stderr += d));
    const timer = setTimeout(() => child.kill("SIGKILL"), limitMs);
    child.on("error", reject);
    child.on("close", (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr });
    });
  });
}

// The pixels of an 8-bit, non-interlaced RGB or RGBA PNG: two PNG writers (libpng natively,
// SDL_image's own in the wasm build) pack the same picture into different bytes.
export function pngPixels(bytes) {
  const signature = "89504e470d0a1a0a";
  if (bytes.subarray(0, 8).toString("hex") !== signature) throw new Error("not a PNG");
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error(`PNG kind not read here: depth ${depth}, colour ${colour}`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4, 255);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++) line.copy(out, (y * width + x) * 4, x * channels, x * channels + channels);
    previous = line;
  }
  return { width, height, rgba: out };
}
