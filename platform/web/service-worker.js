// The page's service worker: the game's files kept on the phone, so that a later visit starts
// without the network. tools/webtools/site.py puts VERSION (a hash of the whole site) and FILES
// (each file's SHA-256) in front of this.
//
// A version is cached whole or not at all: installing fetches every file, checks each against
// its hash and only then stores them, in a cache of its own ("loadspot-" VERSION). Taking over
// deletes every other version's cache. While a new version installs, the old one goes on serving;
// a file of the new version that arrives damaged or from a newer site fails the install (the next
// visit tries again). A page still loading when a new version takes over starts again (see
// shell.html), so no page runs on files of two versions.
'use strict';

const CACHE = 'loadspot-' + VERSION;
const scope = new URL(self.registration.scope);
const urlOf = (name) => new URL(name === 'index.html' ? './' : name, scope).href;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Every file first, checked; nothing stored until all have arrived whole.
    const fetched = await Promise.all(Object.keys(FILES).map(async (name) => {
      // no-cache: asked again of the server, which answers "not modified" for what the browser
      // already has from the page's own download.
      const response = await fetch(urlOf(name), {cache: 'no-cache'});
      if (!response.ok) throw new Error(name + ': ' + response.status);
      const body = await response.arrayBuffer();
      if ((await hex(body)) !== FILES[name]) throw new Error(name + ' is not of version ' + VERSION);
      const headers = new Headers();
      headers.set('Content-Type', response.headers.get('Content-Type') || 'application/octet-stream');
      return [name, new Response(body, {status: 200, headers: headers})];
    }));
    await caches.delete(CACHE);  // what a failed install of this version may have left
    const cache = await caches.open(CACHE);
    for (const [name, response] of fetched) await cache.put(urlOf(name), response);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key !== CACHE && key.startsWith('loadspot-')) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  // The page under any of its addresses ("./", "index.html", with a query) is the cached page.
  const page = request.mode === 'navigate' || url.pathname === scope.pathname ||
               url.pathname === scope.pathname + 'index.html';
  const key = page ? urlOf('index.html') : url.origin + url.pathname;
  event.respondWith((async () => {
    // (caches.open would make the cache again after a newer version took over and deleted it.)
    if (await caches.has(CACHE)) {
      const hit = await (await caches.open(CACHE)).match(key);
      if (hit) return hit;
    }
    return fetch(request);
  })());
});
