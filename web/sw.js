// The page's service worker: after one visit it keeps this build's files on the device and
// answers the page from them first, so the game opens and plays with no network. The site's
// assembly writes the list of files and the build's name (from their contents): a new build is
// a new worker with a cache of its own.
const BUILD = "@BRIMBEL_SITE_BUILD@";
const CACHE = "brimbel-" + BUILD;
// Each file of the site with the SHA-256 of its contents.
const FILES = {
@BRIMBEL_SITE_FILES@};
const PAGE = "brimbel.html";

const hex = (digest) => Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");

// A file of this build into the cache: first as the browser already has it (the page has just
// downloaded most of the site, so a first visit costs no second download), then from the
// network if that copy is not this build's; it is kept only if its contents are.
async function keep(cache, name) {
  for (const mode of ["force-cache", "reload"]) {
    const response = await fetch(new Request(name, { cache: mode }));
    if (!response.ok) continue;
    const sum = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
    if (sum === FILES[name]) return cache.put(name, response);
  }
  throw new Error(`${name}: the server has no copy of this build's file`);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(Object.keys(FILES).map((name) => keep(cache, name)))));
  // A newer build does not take over a page that is running the older one (two builds' files
  // must never meet in one game): it waits until the page, at its next opening, asks for it.
});

self.addEventListener("message", (event) => {
  // Held open until it has taken effect: a worker started only to hear the message may be
  // stopped again as soon as its handler returns.
  if (event.data === "brimbel-activate") event.waitUntil(self.skipWaiting());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith("brimbel-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The site's own file a request names, or null for anything else (left to the network).
function siteFile(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || PAGE;
  } catch {
    return null;  // a malformed address: the server answers it
  }
  return Object.hasOwn(FILES, name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = siteFile(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The address's query is the game's command line: every "brimbel.html?..." is the same file.
    // Not kept (the browser dropped the cache): the network's copy, which may be a newer build's,
    // so it is not put among this build's.
    return (await cache.match(name)) || fetch(event.request);
  })());
});
