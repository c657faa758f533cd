// What a tablet downloads: a first visit to the page, to its title screen, moves at most 10 MB
// (counted by Chromium, per response as it came over the wire, and by the server, every byte
// it wrote), the big files compressed; a second visit moves next to nothing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { startBrowser, waitForGame } from "./pages.mjs";

const firstVisitLimit = 10_000_000;

let session, base;
// Bytes the server wrote, headers included, over every connection it has had.
let written = 0;
const sockets = new Set();
const serverBytes = () => written + [...sockets].reduce((n, s) => n + s.bytesWritten, 0);

before(async () => {
  // A tablet: touch, a dense screen, a fresh profile.
  session = await startBrowser({ width: 1080, height: 810, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  base = session.base;
  session.server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      written += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
});

after(() => session?.close());

// Opens the page in a new tab and waits for the title screen (the loading page gone) and the
// network to settle; returns each response as Chromium saw it.
async function visit() {
  const page = await session.browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
  const responses = new Map();
  cdp.on("Network.responseReceived", ({ requestId, response }) => {
    responses.set(requestId, {
      url: response.url, status: response.status, encoding: response.headers["content-encoding"] ?? response.headers["Content-Encoding"],
      fromWorker: response.fromServiceWorker, fromCache: response.fromDiskCache, bytes: 0,
    });
  });
  // The status on the wire: a revalidated response shows the cached 200 in responseReceived.
  const wire = new Map();
  cdp.on("Network.responseReceivedExtraInfo", ({ requestId, statusCode }) => wire.set(requestId, statusCode));
  cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
    const r = responses.get(requestId);
    if (r) r.bytes = encodedDataLength;
  });
  const startBytes = serverBytes();
  await page.goto(`${base}/brimbel.html`);
  await waitForGame(page);
  // The service worker's own fetches (it keeps the site's files) count too: measured once it is
  // in charge, so they are all done.
  await page.evaluate(() => navigator.serviceWorker?.ready);
  await page.waitForNetworkIdle({ idleTime: 1000, timeout: 60_000 });
  const rows = [...responses.entries()].map(([id, r]) => ({ ...r, wire: wire.get(id) }));
  await page.close();
  return { rows, total: rows.reduce((n, r) => n + r.bytes, 0), server: serverBytes() - startBytes };
}

test("a first visit moves at most 10 MB, a second next to nothing", { timeout: 300_000 }, async () => {
  const first = await visit();
  const table = first.rows.map((r) => `${r.status} ${r.encoding ?? "-"} ${r.bytes} ${new URL(r.url).pathname}`).join("\n");
  console.log(`first visit: ${first.total} bytes by Chromium's count, ${first.server} written by the server\n${table}`);
  assert.ok(first.total <= firstVisitLimit, `first visit: ${first.total} bytes\n${table}`);
  assert.ok(first.server <= firstVisitLimit, `first visit: the server wrote ${first.server} bytes\n${table}`);
  for (const name of ["brimbel.wasm", "brimbel.data", "brimbel.js"]) {
    const r = first.rows.find((row) => row.url.endsWith("/" + name));
    assert.ok(r, `${name} not fetched\n${table}`);
    assert.equal(r.encoding, "br", name);
  }

  const second = await visit();
  const again = second.rows.map((r) => `${r.wire ?? r.status} ${r.fromWorker ? "worker" : r.fromCache ? "cache" : "net"} ${r.bytes} ${new URL(r.url).pathname}`).join("\n");
  console.log(`second visit: ${second.total} bytes, ${second.server} written by the server\n${again}`);
  for (const r of second.rows.filter((row) => row.url.startsWith(base)))
    assert.ok(r.fromWorker || r.fromCache || r.wire === 304, `not from the device: ${r.wire} ${r.url}\n${again}`);
  assert.ok(second.server < 100_000, `second visit: the server wrote ${second.server} bytes\n${again}`);
});
