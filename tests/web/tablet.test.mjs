// The page on the devices a child holds, in headless Chromium with touch at pixel ratios 2 and 3:
// opened upright it shows the whole landscape game under the turn picture, turned it refits at
// once and turned back it gets its buffer back; it installs (manifest, icons, font) and, after one
// visit, its service worker answers it and it plays offline; a level is played by finger, and a
// second finger during a drag neither drops nor moves what the first one holds.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import {
  closeEnough, design, difference, canvasShot, finger, fingers, nativeShots, noPageErrors, openPage, pageSpace,
  playScript, sleep, startBrowser, waitForGame, waitUntilShowing,
} from "./pages.mjs";
import { repo, run, site, tempDir, webBuild } from "./programs.mjs";

const levelScript = path.join(repo, "tests", "e2e", "scripts", "burger_level.txt");
const level = fs.readFileSync(levelScript, "utf8");
// Title -> level select -> the burger station, its opening card closed (the script's first lines).
const intoLevel = level.slice(0, level.indexOf("dump burger_start.json"));

const touchDevice = (size, ratio) => ({ ...size, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
const turned = ({ width, height }) => ({ width: height, height: width });

// The first bowl of level 1 picked up and carried part of the way to the big bowl (it rides
// above the finger), then on into it; design points.
const bowl = { from: [1070, 334], held: [918, 288], into: [690, 218] };
const along = (a, b, n) => Array.from({ length: n }, (_, i) => [a[0] + ((b[0] - a[0]) * (i + 1)) / n, a[1] + ((b[1] - a[1]) * (i + 1)) / n]);
const moves = (points) => points.map(([x, y]) => `move ${x} ${y}\nwait 0.02\n`).join("");
// Where the bowl is then: its home and the spot it is held at (design units, y down).
const bowlPart = { x: 860, y: 395, width: 280, height: 80 };

let session;
let references;

before(async () => {
  const carried = `${intoLevel}down ${bowl.from.join(" ")}\n${moves(along(bowl.from, bowl.held, 4))}wait 0.3\n`;
  const held = await nativeShots(`${carried}shot held.png\n${moves(along(bowl.held, bowl.into, 6))}up ${bowl.into.join(" ")}\nwait 1.0\nshot poured.png\n`);
  const dropped = await nativeShots(`${carried}up ${bowl.held.join(" ")}\nwait 0.3\nshot dropped.png\n`);
  const menus = await nativeShots("wait 3.0\nshot title.png\n");
  const popup = await nativeShots(level.replace(/^quit$/m, "wait 3.0\nshot popup.png"));
  references = { ...held, ...dropped, title: menus["title.png"], popup: popup["popup.png"] };
  session = await startBrowser(touchDevice(design, 1));
});

after(async () => {
  await session?.close();
});

const pageUrl = (query = "") => `${session.base}/brimbel.html${query}`;

// The canvas's box in the window, its drawing buffer, and the window's size.
const layout = (page) =>
  page.evaluate(() => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect().toJSON();
    const turn = document.getElementById("turn");
    return {
      box, buffer: [c.width, c.height], window: [innerWidth, innerHeight],
      turn: turn.checkVisibility() ? turn.getBoundingClientRect().toJSON() : null,
    };
  });

function assertWhollyInside({ box, window }) {
  assert.ok(box.left >= 0 && box.top >= 0 && box.right <= window[0] + 0.5 && box.bottom <= window[1] + 0.5,
    `the canvas ${JSON.stringify(box)} is cropped by the ${window.join("x")} window`);
}

// Sharp but capped: at most the screen's pixels, and never fewer than the art's (one pixel per
// design unit across the canvas's longer fit) where the screen has them.
function assertBuffer({ box, buffer }, ratio) {
  const [w, h] = buffer;
  assert.ok(w <= Math.ceil(box.width * ratio) + 1 && h <= Math.ceil(box.height * ratio) + 1, `buffer ${buffer} over the screen's pixels`);
  assert.ok(w >= Math.min(box.width * ratio, design.width) - 2 || h >= Math.min(box.height * ratio, design.height) - 2,
    `buffer ${buffer} below the art's resolution for a ${box.width}x${box.height} canvas`);
  assert.ok(Math.abs(w / h - box.width / box.height) < 0.01, `buffer ${buffer} not of the canvas's shape`);
}

const devices = [
  ["a phone", { width: 390, height: 844 }],
  ["an iPad", { width: 810, height: 1080 }],
];
for (const ratio of [2, 3]) {
  for (const [name, upright] of devices) {
    test(`${name} at ratio ${ratio}: opened upright, the whole landscape game under the turn picture; turned, it fills the window; back, the same buffer`, async () => {
      const { page, lines } = await openPage(session.browser, pageUrl(), { viewport: touchDevice(upright, ratio) });
      const first = await layout(page);
      assertWhollyInside(first);
      // The shape it will have once turned, as wide as the window.
      assert.ok(Math.abs(first.box.width / first.box.height - upright.height / upright.width) < 0.01, JSON.stringify(first.box));
      assert.ok(Math.abs(first.box.width - upright.width) <= 1, JSON.stringify(first.box));
      assertBuffer(first, ratio);
      assert.ok(first.turn, "no turn picture while upright");
      assert.ok(first.turn.bottom <= first.box.top + 0.5 && first.turn.height > 50, `turn picture ${JSON.stringify(first.turn)}`);
      await waitUntilShowing(page, references.title, "the title screen upright");

      await page.setViewport(touchDevice(turned(upright), ratio));
      const start = Date.now();
      await page.waitForFunction((w, h) => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return r.left === 0 && r.top === 0 && r.width === w && r.height === h;
      }, { timeout: 1_000, polling: 20 }, upright.height, upright.width);
      const sideways = await layout(page);
      assert.equal(sideways.turn, null, "the turn picture stays once turned");
      assertBuffer(sideways, ratio);
      await waitUntilShowing(page, references.title, "the title screen turned");
      assert.ok(Date.now() - start < 5_000);

      await page.setViewport(touchDevice(upright, ratio));
      await page.waitForFunction((w) => document.getElementById("canvas").getBoundingClientRect().width === w,
        { timeout: 1_000, polling: 20 }, first.box.width);
      const back = await layout(page);
      assert.deepEqual([back.buffer, back.box], [first.buffer, first.box]);
      noPageErrors(lines);
      await page.close();
    });
  }
}

test("the manifest, every icon and the loading page's font come from the site", async () => {
  const { page, lines } = await openPage(session.browser, pageUrl(), { viewport: touchDevice({ width: 1080, height: 810 }, 2) });
  const found = await page.evaluate(async () => {
    const get = async (href) => {
      const r = await fetch(href);
      const type = r.headers.get("content-type") || "";
      const size = type.startsWith("image/") ? await createImageBitmap(await r.blob()).then((b) => [b.width, b.height]) : null;
      return { href, status: r.status, type, size };
    };
    const manifestLink = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(manifestLink.href)).json();
    const base = new URL(manifestLink.href);
    const icons = await Promise.all(manifest.icons.map(async (icon) => ({ ...icon, got: await get(new URL(icon.src, base).href) })));
    const pageIcons = await Promise.all([...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')]
      .map(async (l) => ({ sizes: l.getAttribute("sizes"), got: await get(l.href) })));
    await document.fonts.ready;
    return {
      manifest, icons, pageIcons, start: new URL(manifest.start_url, base).href,
      font: document.fonts.check('bold 2rem "Quicksand"') && [...document.fonts].some((f) => f.family.replace(/"/g, "") === "Quicksand" && f.status === "loaded"),
    };
  });
  const m = found.manifest;
  assert.deepEqual([m.name, m.short_name, m.display, m.orientation], ["Brimbel", "Brimbel", "fullscreen", "landscape"]);
  assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(m.background_color, /^#[0-9a-f]{6}$/);
  assert.equal(found.start, pageUrl());
  for (const icon of [...found.icons, ...found.pageIcons]) {
    const [w, h] = icon.sizes.split("x").map(Number);
    assert.deepEqual([icon.got.status, icon.got.type, icon.got.size], [200, "image/png", [w, h]], JSON.stringify(icon));
  }
  const sizes = (purpose) => found.icons.filter((i) => (i.purpose || "any").split(" ").includes(purpose)).map((i) => i.sizes);
  assert.ok(sizes("any").includes("192x192") && sizes("any").includes("512x512"), JSON.stringify(found.icons));
  assert.ok(sizes("maskable").length > 0, "no maskable icon");
  assert.ok(found.pageIcons.length >= 2, "no favicon or home-screen icon on the page");
  assert.ok(found.font, "the loading page's Quicksand did not load");
  noPageErrors(lines);
  await page.close();
});

test("after one visit, which fetches each file once, the service worker answers the page, which opens and plays level 1 offline", async () => {
  // A browser of its own, with a fresh profile (and its disk cache, as a tablet's browser has), on
  // a server of its own: nothing kept from the other tests' visits.
  const device = await startBrowser(touchDevice(design, 1));
  try {
    await playedOffline(device);
  } finally {
    await device.close();
  }
});

async function playedOffline(device) {
  const url = (query = "") => `${device.base}/brimbel.html${query}`;
  const { page, lines } = await openPage(device.browser, url(), { viewport: touchDevice({ width: 844, height: 390 }, 2) });
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 60_000, polling: 250 });
  // The worker kept what the page had just downloaded, and fetched only what it had not.
  const files = ["brimbel.html", "brimbel.js", "brimbel.wasm", "brimbel.data", "manifest.json", "icons/icon-512.png"];
  assert.deepEqual(files.map((f) => [f, device.requests.get(`/${f}`)]), files.map((f) => [f, 1]));

  const answers = [];
  page.on("response", (r) => answers.push([r.url(), r.fromServiceWorker()]));
  await page.reload();
  await waitForGame(page);
  const fromNetwork = answers.filter(([address, worker]) => address.startsWith(device.base) && !worker);
  assert.ok(answers.length >= 4, answers.map(([u]) => u).join("\n"));
  assert.deepEqual(fromNetwork, [], "the revisit went to the network");

  await page.setOfflineMode(true);
  await page.reload();
  await waitForGame(page);
  await waitUntilShowing(page, references.title, "the title screen offline");
  await page.goto(url("?autoplay=1"));
  await waitForGame(page);
  await page.waitForFunction(() => window.brimbelExitCode !== undefined, { timeout: 240_000, polling: 500 });
  assert.equal(await page.evaluate(() => window.brimbelExitCode), 0, lines.join("\n"));
  assert.ok(lines.some((l) => /^autoplay: done; level 1 in /.test(l)), lines.join("\n"));
  noPageErrors(lines);
}

test("a new build is installed on a visit, waits while the old one runs, and is the page at a later opening", async () => {
  // Two builds of the site, assembled by the build's own step into one served folder: the
  // second differs by a mark in its page.
  const dir = tempDir("builds");
  const served = path.join(dir, "site");
  const list = fs.readFileSync(path.join(webBuild, "site-files.txt"), "utf8");
  const marked = path.join(dir, "brimbel.html");
  const page0 = fs.readFileSync(path.join(site, "brimbel.html"), "utf8");
  fs.writeFileSync(marked, page0.replace("<title>", "<meta name=\"brimbel-test-build\" content=\"second\"><title>"));
  const assemble = async (lines) => {
    fs.writeFileSync(path.join(dir, "list.txt"), lines);
    const r = await run(["cmake"], ["-DSITE=" + served, "-DLIST=" + path.join(dir, "list.txt"),
      "-DWORKER=" + path.join(repo, "web", "sw.js"), "-P", path.join(repo, "cmake", "BrimbelSite.cmake")]);
    assert.equal(r.code, 0, r.stderr);
  };
  await assemble(list);
  const device = await startBrowser(touchDevice(design, 1), served);
  try {
    const { page, lines } = await openPage(device.browser, `${device.base}/brimbel.html`, { viewport: touchDevice({ width: 844, height: 390 }, 2) });
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 60_000, polling: 250 });
    const state = () => page.evaluate(async () => ({
      second: !!document.querySelector('meta[name="brimbel-test-build"]'),
      caches: (await caches.keys()).filter((k) => k.startsWith("brimbel-")),
      waiting: !!(await navigator.serviceWorker.getRegistration())?.waiting,
    }));
    const first = await state();
    assert.deepEqual([first.second, first.caches.length], [false, 1]);

    await assemble(list.replace(/^brimbel\.html=.*$/m, `brimbel.html=${marked}`));
    // The next visit is still the first build's, and finds the second waiting.
    await page.reload();
    await waitForGame(page);
    // The browser's own check for a new worker, which it makes on a visit when it sees fit.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting,
      { timeout: 60_000, polling: 250 });
    const meanwhile = await state();
    assert.equal(meanwhile.second, false, "the second build took over a running page");
    // A later opening (the next, in most runs here; in about one run of three only the one
    // after) is the second build, and only its cache is left. The page reloads itself once the
    // new build has taken over, at a moment of its own: it is looked at until it settles, each
    // look at a page being replaced counting as "not yet".
    const isSecond = () => page.evaluate(() => !!document.querySelector('meta[name="brimbel-test-build"]')).catch(() => false);
    let second = false;
    for (let opened = 0; !second && opened < 2; ++opened) {
      await page.reload();
      for (const until = Date.now() + 20_000; !(second = await isSecond()) && Date.now() < until;)
        await new Promise((r) => setTimeout(r, 250));
    }
    assert.ok(second, "two openings later, still the first build\n" + lines.join("\n"));
    await waitForGame(page);
    const after = await state();
    assert.equal(after.caches.length, 1, after.caches.join(" "));
    assert.notEqual(after.caches[0], first.caches[0]);
    noPageErrors(lines);
  } finally {
    await device.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("level 1 played by finger at ratio 2 reaches the finished-dish popup", async () => {
  const { page, lines } = await openPage(session.browser, pageUrl(), { viewport: touchDevice({ width: 1080, height: 810 }, 2) });
  await playScript(page, level, await finger(page));
  await waitUntilShowing(page, references.popup, "the finished-dish popup", 15_000, { x: 860, y: 100, width: 540, height: 668 });
  noPageErrors(lines);
  await page.close();
});

test("a second finger put down, moved and lifted during a drag neither drops nor moves the dragged bowl", async () => {
  // The fixture tells the two apart: the bowl held at the finger, and dropped back home.
  const probe = await session.browser.newPage();
  const apart = await difference(probe, references["held.png"], references["dropped.png"], bowlPart);
  assert.ok(apart > 2 * closeEnough, `held and dropped differ by only ${(apart * 100).toFixed(1)}%`);
  await probe.close();

  const { page, lines } = await openPage(session.browser, pageUrl(), { viewport: touchDevice({ width: 1080, height: 810 }, 2) });
  await playScript(page, intoLevel, await finger(page));

  const to = await pageSpace(page);
  const hand = await fingers(page);
  await hand.down(0, ...to(...bowl.from));
  for (const p of along(bowl.from, bowl.held, 4)) {
    await sleep(20);
    await hand.move(0, ...to(...p));
  }
  // A palm comes down on the table, slides and lifts while the first finger holds the bowl.
  await hand.down(1, ...to(300, 600));
  await sleep(30);
  for (const p of along([300, 600], [200, 660], 3)) {
    await hand.move(1, ...to(...p));
    await sleep(30);
  }
  await hand.up(1);
  await sleep(300);
  const d = await difference(page, await canvasShot(page), references["held.png"], bowlPart);
  assert.ok(d <= closeEnough, `the bowl left the first finger: ${(d * 100).toFixed(1)}% of its part differs`);

  for (const p of along(bowl.held, bowl.into, 6)) {
    await sleep(20);
    await hand.move(0, ...to(...p));
  }
  await hand.up(0);
  await waitUntilShowing(page, references["poured.png"], "the bowl poured into the big bowl", 5_000);
  noPageErrors(lines);
  await page.close();
});
