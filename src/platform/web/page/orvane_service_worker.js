// Keeps the site's files so that, once visited, it starts with no network. Each file comes
// from the network while there is one (so a new build is taken at once) and from the kept copy
// when there is none. The songs themselves live in the page's folder, not here.
'use strict';

const Kept = 'orvane-site';
const SiteFiles = ['./', 'index.html', 'orvane_page.js', 'orvane_worklet.js', 'orvane.js', 'orvane.wasm',
                   'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Kept).then((cache) => cache.addAll(SiteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(Kept);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (e) {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      throw e;
    }
  })());
});
