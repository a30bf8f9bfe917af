// Offline play: the files of the first menu are cached when the worker installs, the
// content packs the page fetches later (content/packs.json) are fetched in the background
// once the worker runs, and every file of the build is served from the cache first.
// make-sw.py writes the build's two file lists and a version (a hash of those files) into
// the three lines below; as kept in the source tree the worker caches nothing and passes
// every request through.
//
// A new build is a new worker with a new cache name. It takes over at once (skipWaiting
// and claim) rather than waiting for every tab to close: the running tab keeps its files
// and asks for a pack only by its name, which the new cache serves, and the next load
// starts the new build. The caches of older builds are deleted when the new one
// activates. Cache names carry the worker's scope, so two copies of the game in different
// folders of one site keep separate caches.
//
// Compressed responses: a server may send a file as brotli or gzip (Content-Encoding).
// The browser hands the worker the decoded bytes, so what is cached is those bytes with
// the encoding and length headers taken off: served again they must not claim an
// encoding or a length they no longer have.
//
// The page asks for the background fetch's state with a message {type: 'offline-state'}
// and gets {have, total, failed} back on the port it sent (web/content.js).
'use strict';

const VERSION = 'dev'; // build version
const FILES = []; // build files
const LATER = []; // content packs, fetched in the background

const PREFIX = 'mirage-run:' + self.registration.scope + ':';
const CACHE = PREFIX + VERSION;
const OURS = new Set([...FILES, ...LATER].map((f) => new URL(f, self.registration.scope).href));

// Fetches of our files under way, so the background fetch and the page never download
// the same pack twice.
const underWay = new Map();
let filling = null;
let failed = 0;

function plain(response) {
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return response.blob().then((body) => new Response(body, { status: response.status, statusText: response.statusText, headers }));
}

// From the network into the cache (what asked reads it from there); `revalidate` keeps a file of an older build in the
// browser's HTTP cache from being stored under this version.
function fetchAndKeep(url, revalidate) {
  const key = new URL(url, self.registration.scope).href;
  if (underWay.has(key)) return underWay.get(key);
  const job = (async () => {
    const response = await fetch(new Request(key, revalidate ? { cache: 'no-cache' } : {}));
    if (!response.ok) throw new Error(`${url}: the server answered ${response.status}`);
    const cache = await caches.open(CACHE);
    await cache.put(key, await plain(response));
  })();
  underWay.set(key, job);
  job.finally(() => underWay.delete(key)).catch(() => {});
  return job;
}

async function missing() {
  const cache = await caches.open(CACHE);
  const out = [];
  for (const f of LATER) if (!(await cache.match(new URL(f, self.registration.scope).href))) out.push(f);
  return out;
}

// One at a time, in the order the levels come: a player's own request for a pack goes
// past the queue (fetchAndKeep shares a download already under way).
function fill() {
  if (!filling) {
    filling = (async () => {
      failed = 0;
      for (const f of await missing()) {
        try {
          await fetchAndKeep(f, true);
        } catch (e) {
          failed++;
        }
      }
    })().finally(() => { filling = null; });
  }
  return filling;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (f) => {
      const response = await fetch(new Request(f, { cache: 'no-cache' }));
      if (!response.ok) throw new Error(`${f}: the server answered ${response.status}`);
      await cache.put(new URL(f, self.registration.scope).href, await plain(response));
    }));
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
  // Not part of the activation: the worker already serves while the packs come.
  event.waitUntil(fill());
});

self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'offline-state' || !event.ports[0]) return;
  // A worker started again (the browser stops idle ones) takes up the fetch where it was.
  const more = fill();
  event.waitUntil(more.catch(() => {}));
  event.waitUntil((async () => {
    const left = (await missing()).length;
    event.ports[0].postMessage({ have: LATER.length - left, total: LATER.length, failed: filling ? 0 : failed });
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
    if (hit) return hit;
    const url = request.url.split('#')[0];
    if (!OURS.has(url)) return fetch(request);
    await fetchAndKeep(url, false);
    return (await cache.match(url)) || fetch(request);
  })());
});
