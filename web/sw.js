// The page's service worker: after one visit it keeps this build's files on the device and
// answers the page from them first, so the game opens and plays with no network. The site's
// assembly writes the list of files and the build's name (from their contents): a new build is
// a new worker with a cache of its own.
const BUILD = "@BRIMBEL_SITE_BUILD@";
const CACHE = "brimbel-" + BUILD;
const FILES = [
@BRIMBEL_SITE_FILES@];
const PAGE = "brimbel.html";

self.addEventListener("install", (event) => {
  // Revalidated rather than fetched again: the page has just downloaded most of these, and the
  // server answers an unchanged file with 304; a stale file of another build cannot slip in.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
  // A newer build does not take over a page that is running the older one (two builds' files
  // must never meet in one game): it waits until the page, at its next opening, asks for it.
});

self.addEventListener("message", (event) => {
  if (event.data === "brimbel-activate") self.skipWaiting();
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
  return FILES.includes(name) ? name : null;
}

self.addEventListener("fetch", (event) => {
  const name = siteFile(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The address's query is the game's command line: every "brimbel.html?..." is the same file.
    const kept = await cache.match(name);
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok && response.status === 200) await cache.put(name, response.clone());
    return response;
  })());
});
