// Offline play: every file of the build is cached when the worker installs, and served
// from the cache first. make-sw.py writes the build's file list and a version (a hash of
// those files) into the two lines below; as kept in the source tree the worker caches
// nothing and passes every request through.
//
// A new build is a new worker with a new cache name. It takes over at once (skipWaiting
// and claim) rather than waiting for every tab to close: the game has fetched all it
// needs by the time the new worker installs, so the tab already running keeps working,
// and the next load starts the new build. The caches of older builds are deleted when the
// new one activates. Cache names carry the worker's scope, so two copies of the game in
// different folders of one site keep separate caches.
'use strict';

const VERSION = 'dev'; // build version
const FILES = []; // build files

const PREFIX = 'mirage-run:' + self.registration.scope + ':';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidate with the server so a file of the previous build kept in the browser's
    // HTTP cache is never stored under the new version.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself may be asked for as the folder, as index.html or with a query.
    const hit = request.mode === 'navigate'
      ? (await cache.match(request, { ignoreSearch: true })) || (await cache.match('./'))
      : await cache.match(request);
    return hit || fetch(request);
  })());
});
