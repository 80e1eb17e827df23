// Keeps a copy of the whole game so that it starts without a network after the first visit. The cache
// is named after the build, so a new build is fetched once and the old copy is dropped.
'use strict';
const CACHE = 'pathguard-@PATHGUARD_BUILD_DIGEST@';
const FILES = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'icon.png',
               'pathguard.js', 'pathguard.wasm', 'pathguard.data'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('pathguard-') && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the copy; anything else (or a file the copy lacks) from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
