// The page's service worker: it keeps every file of one build of Korvel in a cache named
// after that build, so that the page starts without a network (a pilot plans at home and
// opens it at the airfield). A new build installs beside the running one and waits; the
// page says so and the pilot reloads when it suits, never in the middle of a plan.
'use strict';

// Replaced by tools/build-web.sh with a digest of the build's files.
const BUILD = '@BUILD@';
const CACHE = 'korvel-' + BUILD;
const FILES = ['./', 'index.html', 'korvel.js', 'korvel.wasm', 'HELVE.FON',
               'TMSRE.FON', 'LiberationSans-Regular.ttf', 'LiberationSans-Bold.ttf',
               'manifest.webmanifest', @ICONS@];

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so the cache holds this build and no older file.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('korvel-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's "reload" of a waiting build.
self.addEventListener('message', (event) => {
  if (event.data === 'korvel-activate') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
