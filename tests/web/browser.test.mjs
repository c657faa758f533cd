// The page in a real headless Chromium, served on 127.0.0.1: the loading bar fills, the title
// screen is drawn (its pixels against the native build's own picture of it), the mouse's tap
// on Play opens the level select, so does a finger's in a resized window that keeps the game's
// shape, the mouse plays level 1's station through, --autoplay 1
// plays the level to its end, and what it saved (the stored keys, the photo) is still there
// after a reload.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  closeEnough, difference, mouse, nativeShots, noPageErrors, openPage as open, pageSpace, playScript,
  startBrowser, waitForGame, waitUntilShowing,
} from "./pages.mjs";
import { repo } from "./programs.mjs";

// The page fills a window of the game's own landscape shape, so design points map straight
// onto it.
const view = { width: 1400, height: 768 };
const playButton = { x: 736, y: 158 };  // design points, y up (tests/e2e/scripts/burger_level.txt)
const levelScript = path.join(repo, "tests", "e2e", "scripts", "burger_level.txt");

let session;
let references;

// What the native build draws at the same size: the title 3 s in, the level select after Play,
// and, by level 1's driver script, the finished burger and the popup that follows it.
async function nativeReferences() {
  const menus = await nativeShots(`wait 3.0\nshot title.png\ntap ${playButton.x} ${playButton.y}\nwait 2.5\nshot levels.png\n`);
  // The level's script, then the popup once it has come up, in place of its quit.
  const level = await nativeShots(fs.readFileSync(levelScript, "utf8").replace(/^quit$/m, "wait 3.0\nshot popup.png"));
  return { title: menus["title.png"], levels: menus["levels.png"], dish: level["burger_11_burger.png"], popup: level["popup.png"] };
}

before(async () => {
  references = await nativeReferences();
  session = await startBrowser({ ...view, deviceScaleFactor: 1 });
});

after(async () => {
  await session?.close();
});

// A page whose loading bar's values are recorded from the start.
function openPage(query = "", { touch = false } = {}) {
  return open(session.browser, `${session.base}/brimbel.html${query}`, {
    viewport: touch ? { ...view, deviceScaleFactor: 1, hasTouch: true } : undefined,
    beforeLoad: (page) => page.evaluateOnNewDocument(() => {
      window.brimbelBarValues = [];
      new MutationObserver((changes) => {
        for (const c of changes)
          if (c.attributeName === "aria-valuenow") window.brimbelBarValues.push(Number(c.target.getAttribute("aria-valuenow")));
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ["aria-valuenow"] });
    }),
  });
}

async function tapDesign(page, p) {
  const [x, y] = (await pageSpace(page))(p.x, p.y);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await new Promise((r) => setTimeout(r, 80));
  await page.mouse.up();
}

async function touchDesign(page, p) {
  const [x, y] = (await pageSpace(page))(p.x, p.y);
  await page.touchscreen.tap(x, y);
}

// Where the popup comes up over the station: the chef and the card.
const popupPart = { x: 860, y: 100, width: 540, height: 668 };

test("the pictures compared are told apart: the title from the level select, the popup from the dish", async () => {
  // Else a page showing either would pass for both below.
  const page = await session.browser.newPage();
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
  noPageErrors(lines);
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
  noPageErrors(lines);
  await page.close();
});

test("level 1's station played with the mouse alone reaches the finished-dish popup", async () => {
  const { page, lines } = await openPage();
  await playScript(page, fs.readFileSync(levelScript, "utf8"), mouse(page));
  await waitUntilShowing(page, references.popup, "the finished-dish popup", 15_000, popupPart);
  noPageErrors(lines);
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
  await waitForGame(page);
  assert.deepEqual(await page.evaluate(saved), before);
  await waitUntilShowing(page, references.title, "the title screen after the reload");
  await page.close();
});
