// The offline copy: after the first visit the page and the game's files come
// from this cache. Each build has its own version, so a new build replaces it.
const CACHE = 'zarvo-@ZARVO_WEB_VERSION@';
const FILES = ['./', 'index.html', 'zarvo_V1.js', 'zarvo_V1.wasm', 'zarvo_V1.data', 'manifest.webmanifest', 'zarvo.png'];

self.addEventListener('install', (event) => {
  // The page registers this after its own download, so the files come from
  // the browser's cache rather than over the network a second time.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'force-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zarvo-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
