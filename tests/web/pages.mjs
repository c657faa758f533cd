// The page in a real headless Chromium, as the browser tests drive it: the browser, the site
// served on 127.0.0.1, the canvas's pixels against the native build's pictures, and a driver
// script's taps and drags played by the mouse or by fingers.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import puppeteer from "puppeteer-core";

import { createServer, listen } from "../../web/serve.mjs";
import { assets, native, run, site, tempDir } from "./programs.mjs";

// The design space: the pictures compared are scaled to its shape, whatever the canvas's.
export const design = { width: 1400, height: 768 };
export const sleep = (ms) => new Promise((res) => setTimeout(res, ms));
export const frame = 1000 / 60;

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

// The site on a free port and a browser with a fresh profile; `close()` ends both.
export async function startBrowser(viewport) {
  const server = createServer(site);
  const base = `http://127.0.0.1:${await listen(server, 0)}`;
  const profile = tempDir("profile");
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
    defaultViewport: viewport,
  });
  return {
    browser,
    base,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page whose console lines are kept, opened at `url` and waited for until the loading cover
// is gone.
export async function openPage(browser, url, { viewport, beforeLoad } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push(`page error: ${e.message}`));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  await waitForGame(page);
  return { page, lines };
}

export const waitForGame = (page) =>
  page.waitForFunction(() => document.getElementById("loading").hidden, { timeout: 60_000 });

export function noPageErrors(lines) {
  assert.ok(!lines.some((l) => l.startsWith("page error")), lines.join("\n"));
}

// What the native build draws, at the design size: `script` is a driver script whose `shot NAME`
// lines name the pictures returned (as data URLs, by NAME).
export async function nativeShots(script) {
  const dir = tempDir("reference");
  const file = path.join(dir, "script.txt");
  fs.writeFileSync(file, script);
  const r = await run(native, ["--headless", "--script", file, "--size", `${design.width}x${design.height}`,
    "--assets", assets, "--data-dir", path.join(dir, "data")], { cwd: dir });
  assert.equal(r.code, 0, r.stderr);
  const out = {};
  for (const [, name] of script.matchAll(/^shot (\S+)$/gm))
    out[name] = "data:image/png;base64," + fs.readFileSync(path.join(dir, name)).toString("base64");
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

// The share of pixels whose colour is off by more than a little between two pictures (data
// URLs), or between the same part of each (in design units, y down), scaled to a fifth of the
// design size and compared in the page: a canvas of another shape is compared stretched, as the
// game stretches its design over it.
export function difference(page, a, b, part = { x: 0, y: 0, ...design }) {
  return page.evaluate(async (a, b, part, design) => {
    const [w, h] = [Math.round(part.width / 5), Math.round(part.height / 5)];
    const pixels = async (url) => {
      const img = new Image();
      img.src = url;
      await img.decode();
      const c = new OffscreenCanvas(w, h);
      const g = c.getContext("2d");
      const [sx, sy] = [img.width / design.width, img.height / design.height];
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
  }, a, b, part, design);
}

export async function canvasShot(page) {
  const rect = await page.$eval("#canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  return "data:image/png;base64," + (await page.screenshot({ clip: rect, encoding: "base64" }));
}

// Share of pixels allowed off: what animates on the screen, and the two renderers' edges.
export const closeEnough = 0.15;

export async function waitUntilShowing(page, reference, what, limitMs = 30_000, part = undefined) {
  const end = Date.now() + limitMs;
  let d = 1;
  while (Date.now() < end) {
    d = await difference(page, await canvasShot(page), reference, part);
    if (d <= closeEnough) return d;
    await sleep(250);
  }
  assert.fail(`${what} never showed: ${(d * 100).toFixed(1)}% of the pixels differ from the native picture`);
}

// Page pixels of a design point (y up), wherever the canvas sits.
export async function pageSpace(page) {
  const r = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
  return (x, y) => [r.left + (x * r.width) / design.width, r.top + ((design.height - y) * r.height) / design.height];
}

// The mouse as a pointer: down, moves and up at design points.
export function mouse(page) {
  return {
    down: (x, y) => page.mouse.move(x, y).then(() => page.mouse.down()),
    move: (x, y) => page.mouse.move(x, y),
    up: () => page.mouse.up(),
  };
}

// Fingers on the touchscreen (the DevTools protocol's touch input): each call gives every finger
// that is down, by id, so a second finger can come and go during a drag.
export async function fingers(page) {
  const cdp = await page.createCDPSession();
  const down = new Map();
  const send = (type) =>
    cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: [...down].map(([id, [x, y]]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
    });
  return {
    down(id, x, y) {
      down.set(id, [x, y]);
      return send("touchStart");
    },
    move(id, x, y) {
      down.set(id, [x, y]);
      return send("touchMove");
    },
    // The protocol lifts one finger of several by leaving it out of a move; the last by an end.
    up(id) {
      down.delete(id);
      return send(down.size ? "touchMove" : "touchEnd");
    },
  };
}

// One finger (id 0) as a pointer.
export async function finger(page) {
  const f = await fingers(page);
  return { down: (x, y) => f.down(0, x, y), move: (x, y) => f.move(0, x, y), up: () => f.up(0) };
}

// A driver script's waits, taps and drags (its text) played by `pointer` (mouse() or finger())
// in real time (dumps and shots are the native run's business).
export async function playScript(page, script, pointer) {
  const to = await pageSpace(page);
  for (const line of script.split("\n")) {
    const [verb, ...rest] = line.trim().split(/\s+/);
    const n = rest.map(Number);
    if (verb === "wait") {
      await sleep(n[0] * 1000);
    } else if (verb === "tap") {
      await pointer.down(...to(n[0], n[1]));
      await sleep(frame);
      await pointer.up();
      await sleep(frame);
    } else if (verb === "drag") {
      const [from, end] = [to(n[0], n[1]), to(n[2], n[3])];
      const moves = n[5] || 1;
      await pointer.down(...from);
      await sleep(frame);
      const start = Date.now();
      for (let i = 1; i <= moves; i++) {
        await sleep(start + (n[4] * 1000 * i) / moves - Date.now());
        await pointer.move(from[0] + ((end[0] - from[0]) * i) / moves, from[1] + ((end[1] - from[1]) * i) / moves);
      }
      await pointer.up();
      await sleep(frame);
    }
  }
}
