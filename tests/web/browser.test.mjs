// The page in a real headless Chromium, served on 127.0.0.1: the loading bar fills, the title
// screen is drawn (its pixels against the native build's own picture of it), the mouse's tap
// on Play opens the level select, so does a finger's in a resized window that keeps the game's
// shape, the mouse plays level 1's station through, --autoplay 1
// plays the level to its end, and what it saved (the stored keys, the photo) is still there
// after a reload.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import puppeteer from "puppeteer-core";

import { createServer, listen } from "../../web/serve.mjs";
import { assets, native, repo, run, site, tempDir } from "./programs.mjs";

// The page fills a window of the game's own landscape shape, so design points map straight
// onto it.
const view = { width: 1400, height: 768 };
const playButton = { x: 736, y: 158 };  // design points, y up (tests/e2e/scripts/burger_level.txt)
const levelScript = path.join(repo, "tests", "e2e", "scripts", "burger_level.txt");

function findChromium() {
  if (process.env.BRIMBEL_CHROMIUM) return process.env.BRIMBEL_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", 'command -v "$1"', "sh", name], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no chromium on PATH: install it (scripts/web.sh does) or set BRIMBEL_CHROMIUM");
}

let server;
let base;
let browser;
let profile;
let references;

// What the native build draws at the same size: the title 3 s in, the level select after Play,
// and, by level 1's driver script, the finished burger and the popup that follows it.
async function nativeReferences() {
  const dir = tempDir("reference");
  const script = path.join(dir, "script.txt");
  fs.writeFileSync(script,
    `wait 3.0\nshot title.png\ntap ${playButton.x} ${playButton.y}\nwait 2.5\nshot levels.png\n`);
  const r = await run(native, ["--headless", "--script", script, "--size", `${view.width}x${view.height}`,
    "--assets", assets, "--data-dir", path.join(dir, "data")], { cwd: dir });
  assert.equal(r.code, 0, r.stderr);
  // The level's script, then the popup once it has come up, in place of its quit.
  const level = path.join(dir, "level.txt");
  fs.writeFileSync(level, fs.readFileSync(levelScript, "utf8").replace(/^quit$/m, "wait 3.0\nshot popup.png"));
  const r2 = await run(native, ["--headless", "--script", level, "--size", `${view.width}x${view.height}`,
    "--assets", assets, "--data-dir", path.join(dir, "data")], { cwd: dir });
  assert.equal(r2.code, 0, r2.stderr);
  const out = {};
  const files = [["title", "title.png"], ["levels", "levels.png"], ["dish", "burger_11_burger.png"], ["popup", "popup.png"]];
  for (const [name, file] of files)
    out[name] = "data:image/png;base64," + fs.readFileSync(path.join(dir, file)).toString("base64");
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

before(async () => {
  references = await nativeReferences();
  server = createServer(site);
  base = `http://127.0.0.1:${await listen(server, 0)}`;
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
  browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: (profile = tempDir("profile")),
    args,
    defaultViewport: { ...view, deviceScaleFactor: 1 },
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

// A page whose console lines are kept, and whose loading bar's values are recorded from the start.
async function openPage(query = "", { touch = false } = {}) {
  const page = await browser.newPage();
  if (touch) await page.setViewport({ ...view, deviceScaleFactor: 1, hasTouch: true });
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push(`page error: ${e.message}`));
  await page.evaluateOnNewDocument(() => {
    window.brimbelBarValues = [];
    new MutationObserver((changes) => {
      for (const c of changes)
        if (c.attributeName === "aria-valuenow") window.brimbelBarValues.push(Number(c.target.getAttribute("aria-valuenow")));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
  });
  await page.goto(`${base}/brimbel.html${query}`);
  await page.waitForFunction(() => document.getElementById("loading").hidden, { timeout: 60_000 });
  return { page, lines };
}

// The share of pixels whose colour is off by more than a little between two pictures (data
// URLs), or between the same part of each (in view pixels), scaled to a fifth and compared in
// the page.
function difference(page, a, b, part = { x: 0, y: 0, ...view }) {
  return page.evaluate(async (a, b, part) => {
    const [w, h] = [Math.round(part.width / 5), Math.round(part.height / 5)];
    const pixels = async (url) => {
      const img = new Image();
      img.src = url;
      await img.decode();
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext("2d");
      // `part` is in view pixels; the picture may be of another size.
      const [sx, sy] = [img.width / part.view.width, img.height / part.view.height];
      g.drawImage(img, part.x * sx, part.y * sy, part.width * sx, part.height * sy, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    let off = 0;
    for (let i = 0; i < p.length; i += 4) {
      const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
      if (d > 40) off++;
    }
    return off / (p.length / 4);
  }, a, b, { ...part, view });
}

async function canvasShot(page) {
  const rect = await page.$eval("#canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  return "data:image/png;base64," + (await page.screenshot({ clip: rect, encoding: "base64" }));
}

// Share of pixels allowed off: what animates on the screen, and the two renderers' edges.
const closeEnough = 0.15;

async function waitUntilShowing(page, reference, what, limitMs = 30_000, part = undefined) {
  const end = Date.now() + limitMs;
  let d = 1;
  while (Date.now() < end) {
    d = await difference(page, await canvasShot(page), reference, part);
    if (d <= closeEnough) return d;
    await new Promise((r) => setTimeout(r, 250));
  }
  assert.fail(`${what} never showed: ${(d * 100).toFixed(1)}% of the pixels differ from the native picture`);
}

const sleep = (ms) => new Promise((res) => setTimeout(res, ms));
const frame = 1000 / 60;

// Page pixels of a design point.
async function pageSpace(page) {
  const r = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
  return (x, y) => [r.left + (x * r.width) / view.width, r.top + ((view.height - y) * r.height) / view.height];
}

async function tapDesign(page, p) {
  const [x, y] = (await pageSpace(page))(p.x, p.y);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(80);
  await page.mouse.up();
}

async function touchDesign(page, p) {
  const [x, y] = (await pageSpace(page))(p.x, p.y);
  await page.touchscreen.tap(x, y);
}

// A driver script's waits, taps and drags played as the mouse, in real time (dumps and shots
// are the native run's business).
async function playWithTheMouse(page, script) {
  const to = await pageSpace(page);
  for (const line of fs.readFileSync(script, "utf8").split("\n")) {
    const [verb, ...rest] = line.trim().split(/\s+/);
    const n = rest.map(Number);
    if (verb === "wait") {
      await sleep(n[0] * 1000);
    } else if (verb === "tap") {
      await page.mouse.move(...to(n[0], n[1]));
      await page.mouse.down();
      await sleep(frame);
      await page.mouse.up();
      await sleep(frame);
    } else if (verb === "drag") {
      const [from, end] = [to(n[0], n[1]), to(n[2], n[3])];
      const moves = n[5] || 1;
      await page.mouse.move(...from);
      await page.mouse.down();
      await sleep(frame);
      const start = Date.now();
      for (let i = 1; i <= moves; i++) {
        await sleep(start + (n[4] * 1000 * i) / moves - Date.now());
        await page.mouse.move(from[0] + ((end[0] - from[0]) * i) / moves, from[1] + ((end[1] - from[1]) * i) / moves);
      }
      await page.mouse.up();
      await sleep(frame);
    }
  }
}

// Where the popup comes up over the station: the chef and the card.
const popupPart = { x: 860, y: 100, width: 540, height: 668 };

test("the pictures compared are told apart: the title from the level select, the popup from the dish", async () => {
  // Else a page showing either would pass for both below.
  const page = await browser.newPage();
  const pairs = [["title", "levels", undefined], ["popup", "dish", popupPart]];
  for (const [a, b, part] of pairs) {
    const d = await difference(page, references[a], references[b], part);
    assert.ok(d > 2 * closeEnough, `${a} and ${b}: only ${(d * 100).toFixed(1)}% of the pixels differ`);
  }
  await page.close();
});

test("loading bar, title screen, and a tap on Play opens the level select", async () => {
  const { page, lines } = await openPage();
  const bar = await page.evaluate(() => window.brimbelBarValues);
  assert.ok(bar.some((v) => v > 0 && v < 100), `the bar never showed progress: ${bar}`);
  assert.equal(bar.at(-1), 100);
  await waitUntilShowing(page, references.title, "the title screen");
  await tapDesign(page, playButton);
  await waitUntilShowing(page, references.levels, "the level select");
  assert.ok(!lines.some((l) => l.startsWith("page error")), lines.join("\n"));
  await page.close();
});

test("a resized window keeps the game's shape, and a finger's tap on Play opens the level select", async () => {
  const { page, lines } = await openPage("", { touch: true });
  await waitUntilShowing(page, references.title, "the title screen");
  // A square window: the canvas spans its width, at the game's shape, centred, and is drawn at
  // its full size in pixels (not stretched from a smaller one).
  await page.setViewport({ width: 1000, height: 1000, deviceScaleFactor: 1, hasTouch: true });
  const height = Math.floor((1000 * view.height) / view.width);
  await page.waitForFunction((h) => document.getElementById("canvas").height === h, { timeout: 5_000 }, height);
  const canvas = await page.$eval("#canvas", (c) => ({ ...c.getBoundingClientRect().toJSON(), pixels: [c.width, c.height] }));
  assert.deepEqual([canvas.left, canvas.width, canvas.height, canvas.pixels], [0, 1000, height, [1000, height]]);
  assert.ok(Math.abs(canvas.top - (1000 - height) / 2) <= 1, `top ${canvas.top}`);
  await waitUntilShowing(page, references.title, "the title screen in the square window");
  await touchDesign(page, playButton);
  await waitUntilShowing(page, references.levels, "the level select");
  assert.ok(!lines.some((l) => l.startsWith("page error")), lines.join("\n"));
  await page.close();
});

test("level 1's station played with the mouse alone reaches the finished-dish popup", async () => {
  const { page, lines } = await openPage();
  await playWithTheMouse(page, levelScript);
  await waitUntilShowing(page, references.popup, "the finished-dish popup", 15_000, popupPart);
  assert.ok(!lines.some((l) => l.startsWith("page error")), lines.join("\n"));
  await page.close();
});

test("--autoplay 1 plays level 1 to its end, and its progress survives a reload", async () => {
  const { page, lines } = await openPage("?autoplay=1");
  await page.waitForFunction(() => window.brimbelExitCode !== undefined, { timeout: 240_000, polling: 500 });
  assert.equal(await page.evaluate(() => window.brimbelExitCode), 0, lines.join("\n"));
  assert.ok(lines.some((l) => /^autoplay: done; level 1 in /.test(l)), lines.join("\n"));
  await page.waitForFunction(() => Module.brimbelSyncIdle(), { timeout: 20_000 });

  const saved = () =>
    Module.FS.readdir("/data")
      .filter((n) => n !== "." && n !== "..")
      .sort()
      .map((n) => [n, Array.from(Module.FS.readFile(`/data/${n}`)).join(",")]);
  const before = await page.evaluate(saved);
  const names = before.map(([n]) => n);
  assert.ok(names.includes("UserDefault.plist") && names.includes("HomeScreen.png"), names.join(" "));

  await page.reload();
  await page.waitForFunction(() => document.getElementById("loading").hidden, { timeout: 60_000 });
  assert.deepEqual(await page.evaluate(saved), before);
  await waitUntilShowing(page, references.title, "the title screen after the reload");
  await page.close();
});
